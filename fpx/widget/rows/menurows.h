#pragma once
// Every row widget the menu item factory makes.

#include "typeapply.h"
#include "typeapplyreset.h"
#include "typebutton.h"
#include "typecheckitem.h"
#include "typefloatadjust.h"
#include "typefourpic.h"
#include "typeicocombox.h"
#include "typeinformation.h"
#include "typeintadjust.h"
#include "typeipadjust.h"
#include "typemainbutton.h"
#include "typemosaic.h"
#include "typestringcombox.h"
#include "typetip.h"
#include "typetwostringcombox.h"
