/*
 * Relays find posts through one process-wide object, made on first use and never deleted.
 */
#include "HarbrixUI/controls/FindRequest.h"

namespace HarbrixUI {

FindRequest &FindRequest::shared()
{
    static FindRequest *request = new FindRequest;
    return *request;
}

void FindRequest::post(QWidget *window)
{
    emit shared().requested(window);
}

} // namespace HarbrixUI
