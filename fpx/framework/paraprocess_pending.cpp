#include "paraprocess.h"

#include "pending.h"

namespace ZORV {

ParaProcess::ParaProcess(ENUM_ObjectIndex index) : ZorvObject(index, nullptr) {}

bool ParaProcess::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return false; }

bool ParaProcess::Initialize()
{
    FPX_NOT_BUILT("ParaProcess::Initialize");
    return false;
}

void ParaProcess::InitReadParaFrom20M() { FPX_NOT_BUILT("ParaProcess::InitReadParaFrom20M"); }
void ParaProcess::InitializeMainWindow() { FPX_NOT_BUILT("ParaProcess::InitializeMainWindow"); }
void ParaProcess::InitdefaultValue() { FPX_NOT_BUILT("ParaProcess::InitdefaultValue"); }

bool ParaProcess::GetInfoFromIndex(ENUM_MenuIndex, ST_ItemInfo&)
{
    FPX_NOT_BUILT("ParaProcess::GetInfoFromIndex");
    return true;
}

QString ParaProcess::GetParaFromIndex(ENUM_MenuIndex)
{
    FPX_NOT_BUILT("ParaProcess::GetParaFromIndex");
    return QString();
}

void ParaProcess::SetParaToXml(QString, ENUM_MenuIndex, ENUM_MODE_SET_XML)
{
    FPX_NOT_BUILT("ParaProcess::SetParaToXml");
}

QString ParaProcess::CalParaLimit(QString value, ENUM_MenuIndex)
{
    FPX_NOT_BUILT("ParaProcess::CalParaLimit");
    return value;
}

dialog_msgBox* ParaProcess::CreateDialog(ENUM_MenuIndex, const QString&)
{
    FPX_NOT_BUILT("ParaProcess::CreateDialog");
    return nullptr;
}

} // namespace ZORV
