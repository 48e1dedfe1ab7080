#include "HarbrixUI/flows/ConfirmSheet.h"

#include "HarbrixKit/text/Copy.h"
#include "HarbrixUI/controls/DangerButton.h"
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/windows/CardFocus.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace HarbrixUI {

ConfirmSheet::ConfirmSheet(const CountedConfirm &confirm, std::function<void()> dismiss, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(sheetWidth);
    m_backdrop = new Backdrop(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_backdrop);

    auto *column = new QVBoxLayout(m_backdrop);
    const int padding = int(Space::xl);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(Space::s));
    auto *title = new TextBlock(confirm.title, Font::headline15(), Ink::primary());
    title->setHeading(true);
    m_line = new TextBlock(confirm.line, Font::body13(), Ink::secondary());
    column->addWidget(title);
    column->addWidget(m_line);
    column->addSpacing(int(Space::m));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(int(Space::s));
    buttons->addStretch();
    m_cancel = new PillButton(HarbrixKit::Copy::Doing::cancel());
    m_confirm = new DangerButton(confirm.button);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    // A card: while it is up, keys reach only it, and the button Return
    // presses, or else Cancel, has the focus.
    new CardFocus(this, confirm.returnConfirms ? m_confirm : m_cancel);
    new KeyClaim(this, KeyClaim::Rank::card, {QKeySequence(Qt::Key_Escape)}, [this] { m_cancel->click(); });
    if (confirm.returnConfirms)
        new KeyClaim(this, KeyClaim::Rank::card, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                     [this] { m_confirm->click(); });
    connect(m_cancel, &QAbstractButton::clicked, this, [dismiss] { dismiss(); });
    const std::function<void()> run = confirm.run;
    connect(m_confirm, &QAbstractButton::clicked, this, [dismiss, run] {
        dismiss();
        if (run)
            run();
    });
}

int ConfirmSheet::heightForWidth(int) const
{
    return layout()->totalHeightForWidth(sheetWidth);
}

void ConfirmSheet::setCornerRadius(qreal radius)
{
    m_backdrop->setCornerRadius(radius);
}

} // namespace HarbrixUI
