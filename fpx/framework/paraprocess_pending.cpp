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
void ParaProcess::HiddenMenuBody(BodyCall& call) { FPX_NOT_BUILT(bodyOf("HiddenMenuBody", call)); }

} // namespace ZORV
