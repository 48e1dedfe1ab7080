#pragma once

#include "HarbrixUI/windows/NoticeCard.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/ConfirmCard.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace HarbrixUI {
class Accent;
class Transition;
} // namespace HarbrixUI

namespace Tarvock {


// The content of the main window: the model's current screen on the kit's
// backdrop, cross-faded when the screen changes, the model's notice floating
// above the screen's foot until its OK or another screen, and the
// confirmation card over both while the model asks a question. Its size is
// fixed.
//
// Screens are made by makers registered per model screen; the library is
// registered from the start. A screen without a maker shows the bare
// backdrop.
class MainView final : public QWidget
{
    Q_OBJECT

public:
    using ScreenMaker = std::function<QWidget *(TarvockModel *model)>;

    // Narrow enough to leave the buttons at the window's trailing side clear.
    static constexpr int noticeWidth = 400;
    // Room between the notice and the window's lower edge: above the foot
    // row of buttons that the screens keep there.
    static constexpr int noticeMargin = 64;

    // 720 points wide and 560 less a standard title bar high.
    [[nodiscard]] static QSize contentSize();
    // The height of the title bar the desktop adds above the content.
    [[nodiscard]] static int titleBarHeight();

    MainView(TarvockModel *model, const HarbrixUI::Accent &accent, QWidget *parent = nullptr);

    // Makes `screen` with `make` from now on; a screen on show is made again.
    void setScreenMaker(TarvockModel::Screen screen, ScreenMaker make);

    [[nodiscard]] TarvockModel *model() const { return m_model; }
    [[nodiscard]] QWidget *currentScreen() const { return m_current; }
    // The screen fading out, while it does.
    [[nodiscard]] QWidget *leavingScreen() const { return m_leaving; }
    [[nodiscard]] ConfirmCard *confirmCard() const { return m_card; }
    // The notice on show; null while the model has none.
    [[nodiscard]] HarbrixUI::NoticeCard *notice() const { return m_notice; }
    // How far the current screen has faded in, 0 to 1.
    [[nodiscard]] double screenFade() const;

signals:
    // The card's confirming button was pressed for this question.
    void confirmed(const TarvockModel::Ask &ask);
    // A screen was made and is about to show.
    void screenMade(QWidget *screen);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showScreen();
    void followAsking();
    void followNotice();
    void placeNotice();

    TarvockModel *m_model;
    QWidget *m_backdrop;
    QWidget *m_screens;
    QHash<TarvockModel::Screen, ScreenMaker> m_makers;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_leaving;
    HarbrixUI::Transition *m_screenFade;
    QPointer<ConfirmCard> m_card;
    QPointer<HarbrixUI::NoticeCard> m_notice;
};

} // namespace Tarvock
