#pragma once

#include "HarbrixUI/flows/CountedConfirm.h"

#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

namespace HarbrixUI {

class ConfirmSheet;

// Shows a view's pending counted confirmation: as a window-modal sheet, or in
// place as a card over the view on a dimmed area that swallows clicks.
// Whatever takes the confirmation away leaves the pending value empty.
class ConfirmCount final : public QObject
{
    Q_OBJECT

public:
    // The face shown now; none while nothing is pending.
    [[nodiscard]] ConfirmSheet *sheet() const;
    // The dimmed area of the card, or the sheet's window.
    [[nodiscard]] QWidget *surface() const { return m_surface; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend ConfirmCount *confirmCount(QWidget *view, CountedConfirm::Pending *pending, bool inPlace);

    ConfirmCount(QWidget *view, CountedConfirm::Pending *pending, bool inPlace);
    void follow();
    void show(const CountedConfirm &confirm);
    void takeDown();
    void dismiss(const QUuid &id);

    QWidget *m_view;
    QPointer<CountedConfirm::Pending> m_pending;
    bool m_inPlace;
    QUuid m_shown;
    QPointer<QWidget> m_surface;
    QPointer<ConfirmSheet> m_sheet;
};

ConfirmCount *confirmCount(QWidget *view, CountedConfirm::Pending *pending, bool inPlace);

} // namespace HarbrixUI
