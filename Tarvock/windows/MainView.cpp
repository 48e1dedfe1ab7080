#include "Tarvock/windows/MainView.h"

#include "HarbrixKit/models/MotionSpec.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/motion/Modifiers.h"
#include "HarbrixUI/motion/Motion.h"
#include "HarbrixUI/motion/ReduceMotion.h"
#include "HarbrixUI/motion/Transition.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/windows/ConfirmCard.h"
#include "Tarvock/windows/LibraryView.h"

namespace Tarvock {

using namespace HarbrixUI;

namespace {

constexpr int windowWidth = 720;
constexpr int windowHeight = 560;
// The platform's standard title bar; the desktop draws its own above the
// content, so the window still comes to 720 by 560 points overall.
constexpr int standardTitleBar = 28;

std::optional<Animation> quickFor(const QWidget *widget)
{
    return Motion::animation(HarbrixKit::MotionSpec::quick, ReduceMotion::of(widget).value());
}

void setOpacity(QWidget *widget, const QObject *owner, double opacity)
{
    Modifiers::Part part;
    part.opacity = opacity;
    Modifiers::of(widget)->set(owner, part);
}

// Fades `widget` in over the quick timing.
void fadeIn(QWidget *widget, const QWidget *timing)
{
    auto *fade = new Transition(widget, 0);
    QObject::connect(fade, &Transition::valueChanged, widget,
                     [widget, fade](double value) { setOpacity(widget, fade, value); });
    // Its part of the widget's drawing goes with it.
    QObject::connect(fade, &Transition::finished, fade, &QObject::deleteLater);
    setOpacity(widget, fade, 0);
    fade->animateTo(1, quickFor(timing));
}

// Fades `widget` out over the quick timing and deletes it.
void fadeOut(QWidget *widget)
{
    auto *fade = new Transition(widget, 1);
    QObject::connect(fade, &Transition::valueChanged, widget,
                     [widget, fade](double value) { setOpacity(widget, fade, value); });
    QObject::connect(fade, &Transition::finished, widget, [widget] {
        widget->hide();
        widget->deleteLater();
    });
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    fade->animateTo(0, quickFor(widget));
}

} // namespace

QSize MainView::contentSize()
{
    return {windowWidth, windowHeight - titleBarHeight()};
}

int MainView::titleBarHeight()
{
    return standardTitleBar;
}

MainView::MainView(TarvockModel *model, const Accent &accent, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_backdrop(new Backdrop(this))
    , m_screens(new QWidget(this))
    , m_screenFade(new Transition(this, 1))
{
    setFixedSize(contentSize());
    setAccent(this, accent);
    m_makers.insert(TarvockModel::Screen::library, [](TarvockModel *model) { return new LibraryView(model); });
    connect(m_screenFade, &Transition::valueChanged, this, [this](double shown) {
        if (m_current)
            setOpacity(m_current, this, shown);
        if (m_leaving)
            setOpacity(m_leaving, this, 1 - shown);
    });
    connect(m_screenFade, &Transition::finished, this, [this] {
        // Starting a fade from nothing also finishes; the leaving screen stays until the new one is in.
        if (m_screenFade->value() < 1)
            return;
        if (m_leaving) {
            m_leaving->hide();
            m_leaving->deleteLater();
        }
        // A finished fade leaves no effect behind to slow the screen's painting.
        if (m_current)
            m_current->setGraphicsEffect(nullptr);
    });
    connect(model, &TarvockModel::screenChanged, this, &MainView::showScreen);
    connect(model, &TarvockModel::askingChanged, this, &MainView::followAsking);
    connect(model, &TarvockModel::noticeChanged, this, &MainView::followNotice);
    // A notice tells of the screen it came on; the next screen is news of its own.
    connect(model, &TarvockModel::screenChanged, this, [model] { model->setNotice(std::nullopt); });
    showScreen();
    followNotice();
    followAsking();
}

double MainView::screenFade() const
{
    return m_screenFade->value();
}

void MainView::setScreenMaker(TarvockModel::Screen screen, ScreenMaker make)
{
    m_makers.insert(screen, std::move(make));
    if (screen == m_model->screen())
        showScreen();
}

void MainView::showScreen()
{
    if (m_leaving)
        delete m_leaving;
    m_leaving = m_current;
    const ScreenMaker make = m_makers.value(m_model->screen());
    m_current = make ? make(m_model) : new QWidget;
    m_current->setParent(m_screens);
    m_current->setGeometry(m_screens->rect());
    m_current->show();
    emit screenMade(m_current);
    if (!m_leaving) {
        m_screenFade->animateTo(1, std::nullopt);
        return;
    }
    m_leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_screenFade->animateTo(0, std::nullopt);
    m_screenFade->animateTo(1, quickFor(this));
}

void MainView::followAsking()
{
    const std::optional<TarvockModel::Ask> &asking = m_model->asking();
    if (!asking)
        m_screens->setEnabled(true);
    if (m_card && (!asking || m_card->ask() != *asking)) {
        ConfirmCard *leaving = m_card;
        m_card.clear();
        fadeOut(leaving);
    }
    if (!asking || m_card)
        return;
    // Made before the screens are disabled, which takes their focus away:
    // the card gives the focus back there once answered.
    m_card = new ConfirmCard(m_model, *asking, this);
    m_card->setGeometry(rect());
    connect(m_card, &ConfirmCard::confirmed, this, [this, ask = *asking] { emit confirmed(ask); });
    auto *fade = new Transition(m_card, 0);
    ConfirmCard *card = m_card;
    connect(fade, &Transition::valueChanged, card, [card, fade](double value) { setOpacity(card, fade, value); });
    connect(fade, &Transition::finished, card, [card] { card->setGraphicsEffect(nullptr); });
    setOpacity(card, fade, 0);
    m_card->show();
    m_card->raise();
    m_screens->setEnabled(false);
    fade->animateTo(1, quickFor(this));
}

// A new notice takes the place of the one on show; the screen under it goes
// on working.
void MainView::followNotice()
{
    if (m_notice) {
        NoticeCard *leaving = m_notice;
        m_notice.clear();
        leaving->letGo();
        fadeOut(leaving);
    }
    const std::optional<TarvockModel::Notice> &notice = m_model->notice();
    if (!notice)
        return;
    const NoticeCard::Action ok{SiteAppCore::TarvockWords::ok(), true,
                                [model = m_model] { model->setNotice(std::nullopt); }};
    m_notice = new NoticeCard(NoticeOutcome::failed, std::nullopt, notice->title, std::nullopt, notice->detail,
                              std::nullopt, {ok}, noticeWidth, this);
    placeNotice();
    m_notice->show();
    m_notice->raise();
    // Shown first: a hidden widget's fade would end at once.
    fadeIn(m_notice, this);
    // A question asked meanwhile stays on top.
    if (m_card)
        m_card->raise();
}

void MainView::placeNotice()
{
    if (!m_notice)
        return;
    const int height = m_notice->hasHeightForWidth() ? m_notice->heightForWidth(noticeWidth)
                                                     : m_notice->sizeHint().height();
    m_notice->setGeometry((width() - noticeWidth) / 2, this->height() - noticeMargin - height, noticeWidth, height);
}

void MainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backdrop->setGeometry(rect());
    m_screens->setGeometry(rect());
    if (m_current)
        m_current->setGeometry(rect());
    if (m_card)
        m_card->setGeometry(rect());
    placeNotice();
}

} // namespace Tarvock
