/*
 * Keeps one static instance and one static device pointer, neither guarded by a lock, so threads
 * that share them must order their own access.
 */
#include "traceout.h"

TTraceOut TTraceOut::s_TraceOut(nullptr);
IOutPutDev* TTraceOut::s_pOutPutDev = nullptr;

TTraceOut::TTraceOut(QObject* parent) : QObject(parent) {}

TTraceOut* TTraceOut::Instance() { return &s_TraceOut; }

bool TTraceOut::SetOutPutDev(IOutPutDev* device)
{
    s_pOutPutDev = device;
    return true;
}

void TTraceOut::Trace(QString text)
{
    if (s_pOutPutDev != nullptr)
        s_pOutPutDev->OutPut(text);
}
