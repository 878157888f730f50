// What the parameter processor does not do yet: each logs and changes nothing.

#include "paraprocess.h"

#include "pending.h"

namespace ZORV {

namespace {

QString bodyOf(const char* body, const ParaProcess::BodyCall& call)
{
    return QStringLiteral("ParaProcess::%1 of item %2").arg(QLatin1String(body)).arg(call.index);
}

} // namespace

// Value-change bodies of the families not built yet.
void ParaProcess::FactoryResetBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("FactoryResetBody", call)); }
void ParaProcess::CabinetScreenBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("CabinetScreenBody", call)); }
void ParaProcess::TestPatternBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("TestPatternBody", call)); }
void ParaProcess::HotBackupFnBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("HotBackupFnBody", call)); }
void ParaProcess::Audio3DBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("Audio3DBody", call)); }
void ParaProcess::NetworkBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("NetworkBody", call)); }
void ParaProcess::AdvancedScreenBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("AdvancedScreenBody", call)); }
void ParaProcess::LedColourBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("LedColourBody", call)); }
void ParaProcess::EdidBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("EdidBody", call)); }
void ParaProcess::ImageQualityBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("ImageQualityBody", call)); }
void ParaProcess::InputMosaicBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("InputMosaicBody", call)); }
void ParaProcess::Emitter3DBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("Emitter3DBody", call)); }
void ParaProcess::HiddenMenuBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("HiddenMenuBody", call)); }
void ParaProcess::PortWiringBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("PortWiringBody", call)); }

} // namespace ZORV
