#include "proto3rdreceiveparse.h"

namespace ZORV {

QMap<unsigned char, inputSource> Proto3rdReceiveParse::inputSourceCode;

} // namespace ZORV
