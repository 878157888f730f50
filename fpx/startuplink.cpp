/*
 * Makes the link objects in two stages, hands them out by index and forwards the start-up calls to
 * them. CreateLinkObjects() has to run before the flash area, the link or the third protocol is
 * started: until then their pointers are null and those calls report failure, while OpenEndpoint()
 * does nothing.
 */
#include "startuplink.h"

#include "http/httpservice.h"
#include "proto3rd.h"
#include "proto4rd.h"
#include "protomemory20m.h"
#include "qipcservice.h"

#include <QDebug>

#include <new>

namespace ZORV {

bool DaemonStartupLink::CreateLinkObjects()
{
    // The nothrow form gives null instead of throwing, which lets start-up end with a log line.
    // Nothing else has been made at that point.
    m_proto3rd = new (std::nothrow) Proto3rd(ENUM_PROTOCOINTERFER_3RD);
    if (m_proto3rd == nullptr)
        return false;
    m_link = new QiPCService(ENUM_COMMUNICATION_QIPC);
    m_flashArea = new ProtoMemory20M(ENUM_PROTOMEMORY_20M);
    return true;
}

void DaemonStartupLink::CreateRestObjects()
{
    m_http = new httpService(ENUM_COMMUNICATION_HTTP);
    m_rest = new (std::nothrow) Proto4rd(ENUM_PROTOCOINTERFER_4RD);
}

ZorvObject* DaemonStartupLink::Object(ENUM_ObjectIndex index)
{
    switch (index) {
    case ENUM_PROTOCOINTERFER_3RD:
        return m_proto3rd;
    case ENUM_COMMUNICATION_QIPC:
        return m_link;
    case ENUM_PROTOMEMORY_20M:
        return m_flashArea;
    case ENUM_COMMUNICATION_HTTP:
        return m_http;
    case ENUM_PROTOCOINTERFER_4RD:
        return m_rest;
    default:
        return nullptr;
    }
}

bool DaemonStartupLink::InitFlashArea() { return m_flashArea != nullptr && m_flashArea->initialize(); }

void DaemonStartupLink::OpenEndpoint()
{
    if (m_link != nullptr)
        m_link->QipcInit();
}

bool DaemonStartupLink::StartLink() { return m_link != nullptr && m_link->Initalize(); }

bool DaemonStartupLink::StartThirdProtocol() { return m_proto3rd != nullptr && m_proto3rd->initialize(); }

// Having no REST protocol counts as success, so start-up goes on without it; only a failing
// initialize() returns false.
bool DaemonStartupLink::StartRest()
{
    if (m_rest == nullptr) {
        qDebug() << "no REST protocol: not started";
        return true;
    }
    return m_rest->initialize();
}

} // namespace ZORV
