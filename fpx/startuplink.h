#pragma once
// The program's link objects as start-up makes, registers and starts them: the third protocol (3000), the daemon
// link (3007), the flash-area protocol (3006), the HTTP client (3008) and the REST protocol (3005). Made once and
// never deleted: the panel has no teardown.

#include "startupsequence.h"

namespace ZORV {

class Proto3rd;
class Proto4rd;
class ProtoMemory20M;
class QiPCService;
class ZorvObject;
class httpService;

class DaemonStartupLink : public StartupLink {
public:
    // The third protocol (null when it cannot be had: start-up ends), the daemon link and the flash-area protocol.
    bool CreateLinkObjects() override;
    void CreateRestObjects() override;
    ZorvObject* Object(ENUM_ObjectIndex index) override;
    bool InitFlashArea() override;
    void OpenEndpoint() override;
    bool StartLink() override;
    bool StartThirdProtocol() override;
    // The REST protocol started; without one (it could not be had) there is nothing to start.
    bool StartRest() override;

private:
    Proto3rd* m_proto3rd = nullptr;
    QiPCService* m_link = nullptr;
    ProtoMemory20M* m_flashArea = nullptr;
    httpService* m_http = nullptr;
    Proto4rd* m_rest = nullptr;
};

} // namespace ZORV
