/*
 * Keeps one flag in a small XML file through TinyXML. Each call that takes a path works on a
 * document of its own: creation builds it in memory and saves it, while reading and updating load
 * the file, find the root and go through the leaf helpers. Nothing is cached between calls, so the
 * file has to exist before the flag can be read or updated.
 */
#include "mcuxmldeal.h"

#include <cstdlib>
#include <sys/stat.h>
#include <tinyxml.h>

namespace ZORV_VNTC {

const std::string VNTC_CORE_TMP = "VantoTmp";
const std::string VNTC_RT_FACTORY_SETTING = "ReturnToFactorySetting";

namespace {

// Null stands both for a missing element and for an element without a child, so the read and
// update helpers treat the two alike.
TiXmlNode* leafValueNode(TiXmlNode* parent, const std::string& name)
{
    if (parent == nullptr)
        return nullptr;
    TiXmlElement* element = parent->FirstChildElement(name.c_str());
    if (element == nullptr)
        return nullptr;
    return element->FirstChild();
}

// Loads the file and finds its root; VNTC_OK, or the result to give the caller.
VNTC_RESULT loadFlagFile(const std::string& path, TiXmlDocument& doc, TiXmlElement*& root)
{
    if (path.empty())
        return VNTC_E_INVALID_DATA;
    if (!doc.LoadFile(path.c_str()))
        return VNTC_E_LOAD;
    root = doc.FirstChildElement(VNTC_CORE_TMP.c_str());
    return root != nullptr ? VNTC_OK : VNTC_E_LOAD;
}

} // namespace

int XML_AppendLeafNode(TiXmlNode* parent, const std::string& name, const std::string& text)
{
    if (parent == nullptr)
        return -1;
    TiXmlElement element(name.c_str());
    TiXmlText value(text.c_str());
    // TinyXML stores a clone of what is inserted, so the text must be in the element before the
    // element is cloned into the parent.
    if (element.InsertEndChild(value) == nullptr)
        return -1;
    return parent->InsertEndChild(element) != nullptr ? 0 : -1;
}

int XML_GetLeafNode(TiXmlNode* parent, const std::string& name, std::string& text)
{
    TiXmlNode* node = leafValueNode(parent, name);
    if (node == nullptr)
        return -1;
    text = node->Value();
    return 0;
}

int XML_UpdateLeafNode(TiXmlNode* parent, const std::string& name, const std::string& text)
{
    TiXmlNode* node = leafValueNode(parent, name);
    if (node == nullptr)
        return -1;
    node->SetValue(text.c_str());
    return 0;
}

VNTC_RESULT CreateVNTCTmpFile(std::string path)
{
    if (path.empty())
        return VNTC_E_INVALID_DATA;
    struct stat st {};
    // A file already there is left untouched, so a flag of "1" set earlier survives another create
    // call.
    if (::stat(path.c_str(), &st) == 0)
        return VNTC_E_EXISTS;
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlElement root(VNTC_CORE_TMP.c_str());
    XML_AppendLeafNode(&root, VNTC_RT_FACTORY_SETTING, "0");
    doc.InsertEndChild(root);
    doc.SaveFile(path.c_str()); // a failed save is not reported, as callers expect
    return VNTC_OK;
}

VNTC_RESULT XML_ReadReturnToFactorySetting(std::string path, bool* flag)
{
    if (flag == nullptr)
        return VNTC_E_INVALID_DATA;
    TiXmlDocument doc;
    TiXmlElement* root = nullptr;
    VNTC_RESULT rc = loadFlagFile(path, doc, root);
    if (rc != VNTC_OK)
        return rc;
    // A missing leaf reads as false with VNTC_OK. Text goes through atoi: "1" or "2" gives true,
    // "0" or text without a leading number gives false. When loading fails, the caller's flag
    // keeps its value.
    std::string text;
    *flag = XML_GetLeafNode(root, VNTC_RT_FACTORY_SETTING, text) == 0 && std::atoi(text.c_str()) != 0;
    return VNTC_OK;
}

VNTC_RESULT XML_UpdateReturnToFactorySetting(std::string path, bool* flag)
{
    if (flag == nullptr)
        return VNTC_E_INVALID_DATA;
    TiXmlDocument doc;
    TiXmlElement* root = nullptr;
    VNTC_RESULT rc = loadFlagFile(path, doc, root);
    if (rc != VNTC_OK)
        return rc;
    XML_UpdateLeafNode(root, VNTC_RT_FACTORY_SETTING, *flag ? "1" : "0");
    // Without an argument, SaveFile writes to the path that LoadFile recorded in the document.
    doc.SaveFile();
    return VNTC_OK;
}

} // namespace ZORV_VNTC
