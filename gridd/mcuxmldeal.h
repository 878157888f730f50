#pragma once
// The factory-setting flag file: an XML document with root "VantoTmp" and one leaf "ReturnToFactorySetting".

#include "vntcresult.h"

#include <string>

class TiXmlNode;

namespace ZORV_VNTC {

extern const std::string VNTC_CORE_TMP;           // "VantoTmp"
extern const std::string VNTC_RT_FACTORY_SETTING; // "ReturnToFactorySetting"

// Appends an element `name` holding the text `text` to `parent`; 0, or -1 when the insertion fails.
int XML_AppendLeafNode(TiXmlNode* parent, const std::string& name, const std::string& text);
// `text` becomes the value of the first child of the first element `name` under `parent`; -1 when there is none.
int XML_GetLeafNode(TiXmlNode* parent, const std::string& name, std::string& text);
// Sets the value of the first child of the first element `name` under `parent`; -1 when there is none.
int XML_UpdateLeafNode(TiXmlNode* parent, const std::string& name, const std::string& text);

// Creates the file with the flag "0"; VNTC_E_EXISTS when a file is already there.
VNTC_RESULT CreateVNTCTmpFile(std::string path);
VNTC_RESULT XML_ReadReturnToFactorySetting(std::string path, bool* flag);
VNTC_RESULT XML_UpdateReturnToFactorySetting(std::string path, bool* flag);

} // namespace ZORV_VNTC
