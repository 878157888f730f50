#pragma once
// A process-wide sink for trace texts, forwarding each to an output device when one is set. The panel sets none;
// it logs to the Qt debug log.

#include <QObject>
#include <QString>

class IOutPutDev {
public:
    virtual ~IOutPutDev() = default;
    virtual void OutPut(QString text) = 0;
};

class TTraceOut : public QObject {
    Q_OBJECT

public:
    explicit TTraceOut(QObject* parent);

    static TTraceOut* Instance();
    // Stores the device (null switches tracing off); the sink does not own it. Always true.
    static bool SetOutPutDev(IOutPutDev* device);
    void Trace(QString text);

    static TTraceOut s_TraceOut;

private:
    static IOutPutDev* s_pOutPutDev;
};
