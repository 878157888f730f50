#pragma once
// One request of the REST protocol to the HTTP client (object 3008): the resource by its catalogue key, the kind of
// request, its id, its values and the callbacks of its outcome. The sender builds it on its stack; the client copies
// what it needs while its SendMsg runs.

#include "parameters.h"
#include "resultset.h"

#include <QMap>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace ZORV {

// The kind of a request: which request of the adapter it becomes, with which values and which success callback.
// Kinds 0 to 2 only prepare a request (nothing is sent); 3 to 11 send it and report through a callback.
enum methontype : int {
    GET_URL = 0,          // get, the key only
    GET_URL_ID = 1,       // get, with the id
    GET_URL_ID_MAP = 2,   // get, with the id and the text map as the query
    GET_RESULT = 3,       // get with `params`; onResult gets the answer
    PUT_PARAMS = 4,       // put `params`; onDone
    PUT_LIST = 5,         // put `paramsList`; onListDone
    POST_PARAMS = 6,      // post `params`; onDone
    POST_LIST = 7,        // post `paramsList`; onListDone
    PUT_ID_PARAMS = 8,    // put `params` to the id; onIdDone
    PUT_ID_LIST = 9,      // put `paramsList` to the id; onIdListDone
    POST_ID_PARAMS = 10,  // post `params` to the id; onIdDone
    POST_ID_LIST = 11,    // post `paramsList` to the id; onIdListDone
};

struct ST_Protocol4rdMsg {
    ST_Protocol4rdMsg();
    ~ST_Protocol4rdMsg();

    std::string key;        // catalogue key of the resource
    methontype methonType;  // the kind
    quint64 id;             // resource id (kinds 1, 2 and 8 to 11)
    QMap<QString, QString> stringMap; // kind 2 only
    Parameters params;      // one body
    std::vector<Parameters> paramsList; // a list of bodies

    std::function<void(Parameters, std::string)> onDone;                                  // kinds 4, 6
    std::function<void(Parameters, std::string, PResultSet)> onResult;                    // kind 3
    std::function<void(std::vector<Parameters>, std::string)> onListDone;                 // kinds 5, 7
    std::function<void(std::vector<Parameters>, std::string, PResultSet)> onListResult;   // no kind
    std::function<void(Parameters, quint64, std::string)> onIdDone;                       // kinds 8, 10
    std::function<void(std::vector<Parameters>, quint64, std::string)> onIdListDone;      // kinds 9, 11
    std::function<void()> onFail;                                                         // kinds 3 to 11
};

} // namespace ZORV
