// A floor under the panel's start: its menu pages as bare tables, all built before one 320 x 240 window is shown,
// stamped at that window's first paint as the panel's home window is. Every page the panel builds at start (the
// three menu trees of the built-in table, sub-pages included) gets what each of its pages has: the background, a
// title label and a one-column table without headers or frame, as many rows as the page shows; each listed row is
// a plain widget of three labels and a button, made inside the table and put into its cell. No item store, no
// link, no row logic, no home windows: what is left is the cost of the widgets alone. With --styled each page and
// its rows are styled as the panel styles them: the page's own table sheet and the scroll bar's sheet put on
// before the rows go in, a sheet on the title.
//   page_floor [--styled]

#include "backgroundpicture.h"
#include "firstpaint.h"
#include "main.h"
#include "menuconfig.h"
#include "menuconfig_names.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <cstdio>
#include <cstring>

namespace {

using namespace ZORV;

constexpr int kTitleHeight = 24;

struct Floor {
    bool styled = false;
    QString scrollBarSheet;
    int pages = 0;
    int rows = 0;
    QList<QWidget*> made;
};

void buildPage(Floor& floor, ENUM_ConfigIndex index)
{
    const ST_MenuConfig config = g_config.value(index);
    auto* page = new QWidget;
    page->setFixedSize(320, 240);
    page->setWindowFlags(page->windowFlags() | Qt::FramelessWindowHint);
    setBackgroundPicture(QStringLiteral(":/resource/image/mainMenu/menu_bg.png"), page);
    auto* title = new QLabel(config.title, page);
    title->setFixedSize(320, kTitleHeight);
    auto* table = new QTableWidget(page);
    table->setColumnCount(1);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setVisible(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFrameShape(QFrame::NoFrame);
    table->setRowCount(config.rows < 0 ? 0 : config.rows);
    table->setGeometry(0, kTitleHeight, 320, 240 - kTitleHeight);
    if (floor.styled) {
        table->verticalScrollBar()->setStyleSheet(floor.scrollBarSheet);
        table->setStyleSheet(config.extraStyleSheet.isEmpty() ? config.styleSheet : config.extraStyleSheet);
        title->setStyleSheet(QStringLiteral("font-family: \"Arial\";font-size: 16px;color: #83818c;"));
    }
    int row = 0;
    for (const st_MenuItemInfo& item : config.items) {
        if (item.controlType == ENUM_CONTROL_SUBPAGE)
            buildPage(floor, item.subPageConfigIndex);
        auto* cell = new QWidget(table->viewport());
        auto* layout = new QHBoxLayout(cell);
        layout->addWidget(new QLabel(QStringLiteral("name"), cell));
        layout->addWidget(new QLabel(QStringLiteral("<"), cell));
        layout->addWidget(new QLabel(QStringLiteral("value"), cell));
        layout->addWidget(new QPushButton(cell));
        table->setRowHeight(row, 36);
        if (row < table->rowCount())
            table->setCellWidget(row, 0, cell);
        else
            cell->setParent(nullptr);
        ++row;
        ++floor.rows;
    }
    ++floor.pages;
    floor.made.append(page);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initResources();
    Floor floor;
    floor.styled = argc > 1 && std::strcmp(argv[1], "--styled") == 0;
    QFile bar(QStringLiteral(":/resource/qss/VerticalBar.qss"));
    if (bar.open(QIODevice::ReadOnly))
        floor.scrollBarSheet = QString::fromUtf8(bar.readAll());
    for (ENUM_ConfigIndex root : {pages::kMainMenuConfig, pages::kUserHiddenMenuConfig, pages::kProductHiddenMenuConfig})
        buildPage(floor, root);
    std::fprintf(stderr, "%d pages, %d rows\n", floor.pages, floor.rows);

    QLabel window(QStringLiteral("minimal window"));
    window.resize(320, 240);
    WatchFirstPaint(&window);
    window.show();
    const int status = app.exec();
    qDeleteAll(floor.made);
    return status;
}
