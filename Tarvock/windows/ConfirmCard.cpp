/*
 * Shows a yes-or-no question over the whole window for one model Ask: moving an app to the Trash,
 * or clearing its website data. The constructor builds a centered card (a Backdrop holding the
 * title, detail, an optional quits line, the Trash question's logins tick box and two buttons) and
 * wires it to the model. follow() refreshes the texts that depend on model state, and then place()
 * sizes and centers the card. Keys and focus belong to the card only while the model's current ask
 * equals the one it was built with. The confirming button only emits confirmed(), leaving the
 * action to whoever listens.
 */
#include "Tarvock/windows/ConfirmCard.h"

#include "HarbrixKit/text/Formatting.h"
#include "HarbrixUI/controls/DangerButton.h"
#include "HarbrixUI/controls/KeyClaim.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/controls/TickBox.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/look/DynamicColor.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Shadow.h"
#include "HarbrixUI/look/Shapes.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/windows/CardFocus.h"
#include "SiteAppCore/record/TarvockWords.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

ConfirmCard::ConfirmCard(TarvockModel *model, const TarvockModel::Ask &ask, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_ask(ask)
{
    installAccessibility();
    // The kind picks the title, the confirming button's words and whether the logins tick box
    // exists at all; m_logins stays null on the clear-data question, and follow() touches it only
    // on the Trash branch.
    const bool trash = ask.kind == TarvockModel::Ask::Kind::trash;
    const QString name = ask.app.spec.name;
    const QString size = sizeText(ask.size);

    m_card = new QWidget(this);
    m_ground = new Backdrop(m_card);
    auto *outer = new QVBoxLayout(m_card);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_ground);

    auto *column = new QVBoxLayout(m_ground);
    const int padding = int(Space::xl);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(Space::s));
    m_title = new TextBlock(trash ? Words::trashQuestion(name) : Words::clearDataQuestion(name),
                            Font::headline15(), Ink::primary());
    m_title->setHeading(true);
    m_detail = new TextBlock({}, Font::body13(), Ink::secondary());
    m_quits = new TextBlock(Words::quitsFirst(name), Font::body13(), Ink::secondary());
    column->addWidget(m_title);
    column->addWidget(m_detail);
    column->addWidget(m_quits);
    if (trash) {
        // The tick box writes straight to the model, and follow() writes back from the model with
        // signals blocked, so the two never loop.
        m_logins = new TickBoxStyle(Words::trashAlsoLogins(size));
        m_logins->setFont(Font::body13());
        column->addSpacing(int(Space::xs));
        column->addWidget(m_logins, 0, Qt::AlignLeft);
        connect(m_logins, &QAbstractButton::toggled, model, &TarvockModel::setTrashLogins);
    }
    column->addSpacing(int(Space::m));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(int(Space::s));
    buttons->addStretch();
    m_cancel = new PillButton(Words::cancel());
    m_confirm = new DangerButton(trash ? Words::moveToTrash() : Words::clearData());
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    // While the question stands, keys reach only it, and its confirming
    // button has the focus; answered, it lets them go at once, though it
    // may still be fading out.
    const QList<KeyClaim *> claims{
        new KeyClaim(this, KeyClaim::Rank::card, {QKeySequence(Qt::Key_Escape)}, [this] { m_cancel->click(); }),
        new KeyClaim(this, KeyClaim::Rank::card, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                     [this] { m_confirm->click(); })};
    auto *focus = new CardFocus(this, m_confirm);
    connect(model, &TarvockModel::askingChanged, this, [this, claims, focus] {
        // The model's ask is compared with the one this card was built for, so a card still fading
        // out after its question was answered or replaced stops taking Escape and Return.
        const bool standing = m_model->asking() == m_ask;
        for (KeyClaim *claim : claims)
            claim->setEnabled(standing);
        if (!standing)
            focus->giveBack();
    });
    // Cancel only clears the model's question; nothing here removes the card.
    connect(m_cancel, &QAbstractButton::clicked, model, [model] { model->setAsking(std::nullopt); });
    connect(m_confirm, &QAbstractButton::clicked, this, &ConfirmCard::confirmed);
    connect(model, &TarvockModel::trashLoginsChanged, this, &ConfirmCard::follow);
    connect(model, &TarvockModel::runningSetChanged, this, &ConfirmCard::follow);

    Modifiers::Part look;
    const Shadow shadow{colorFromHex(0x000000, 0.35), cornerRadius, {0, 8}};
    look.reach = shadow.reach();
    look.behind = [shadow](QPainter &painter, const QRectF &rect) {
        shadow.paint(painter, Shapes::rounded(rect, cornerRadius));
    };
    // The stroke colour is resolved against m_card each time it paints.
    look.over = [this](QPainter &painter, const QRectF &rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        Shapes::strokeRounded(painter, rect, cornerRadius, Surface::cardStroke().resolve(m_card), 1);
    };
    Modifiers::of(m_card)->set(this, look);
    // Fills the detail and quits lines and places the card once, before any model signal arrives.
    follow();
}

QString ConfirmCard::sizeText(qint64 bytes)
{
    return HarbrixKit::Formatting::bytes(bytes);
}

QString ConfirmCard::accessibleLabel() const
{
    return m_title->text();
}

void ConfirmCard::follow()
{
    const QString name = m_ask.app.spec.name;
    if (m_ask.kind == TarvockModel::Ask::Kind::trash) {
        m_detail->setText(Words::trashLoginsNote(m_model->trashLogins()));
        // Blocks toggled while mirroring the model, so setChecked does not call setTrashLogins
        // back.
        const QSignalBlocker quiet(m_logins);
        m_logins->setChecked(m_model->trashLogins());
    } else {
        m_detail->setText(Words::clearDataNote(name, sizeText(m_ask.size)));
    }
    // The quits line shows only while the app's bundle id is in the model's running set; its
    // visibility changes the card's height, hence place().
    m_quits->setVisible(m_model->running().contains(m_ask.app.bundleId));
    place();
}

void ConfirmCard::place()
{
    // The card's height comes from its layout at the fixed width of 400. Example: in an 800×600
    // area with a 200-high card, the card lands at (200, 200).
    const int height = m_card->layout()->totalHeightForWidth(cardWidth);
    m_card->setGeometry((width() - cardWidth) / 2, (this->height() - height) / 2, cardWidth, height);
    const QRect area(QPoint(), m_card->size());
    // Clips the backdrop to the card's rounded shape, so nothing it paints shows outside the
    // corners.
    m_ground->setMask(QRegion(Shapes::rounded(area, cornerRadius).toFillPolygon().toPolygon()));
}

void ConfirmCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ConfirmCard::paintEvent(QPaintEvent *)
{
    // Dims everything under the card with black at 35% opacity.
    QPainter(this).fillRect(rect(), colorFromHex(0x000000, 0.35));
}

void ConfirmCard::mousePressEvent(QMouseEvent *event)
{
    // Accepted so that presses on the dimmed area do not reach the widgets beneath; releases and
    // double clicks below are handled the same way.
    event->accept();
}

void ConfirmCard::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void ConfirmCard::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace Tarvock
