#include "HarbrixUI/flows/CountedConfirm.h"

namespace HarbrixUI {

CountedConfirm::CountedConfirm(int count, const QString &title, const QString &line, const QString &button,
                               bool returnConfirms, std::function<void()> run)
    : id(QUuid::createUuid())
    , count(count)
    , title(title)
    , line(line)
    , button(button)
    , returnConfirms(returnConfirms)
    , run(std::move(run))
{}

void CountedConfirm::ask(Pending &pending) const
{
    if (count > 1) {
        pending.set(*this);
        return;
    }
    if (run)
        run();
}

} // namespace HarbrixUI
