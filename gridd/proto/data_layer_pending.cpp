// Operations of the layer data model that the daemon does not do yet: each logs and changes nothing.

#include "data_layer.h"
#include "pending.h"

namespace ZORV_VNTC {

void Data_Layer::UpLoadPVWScene() { VNTC_NOT_BUILT("UpLoadPVWScene"); }

} // namespace ZORV_VNTC
