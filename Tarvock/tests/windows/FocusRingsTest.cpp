// The focus rings and glows of the controls at the edges of the holders and
// rows the application builds show whole.
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/controls/GlowSwitch.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/Backdrop.h"
#include "HarbrixUI/tests/RingCuts.h"
#include "HarbrixUI/windows/SettingsCard.h"
#include "HarbrixUI/windows/SettingsSwitch.h"
#include "SiteAppCore/record/AppSpec.h"
#include "Tarvock/model/TarvockModel.h"
#include "Tarvock/windows/AppsFolderCard.h"
#include "Tarvock/windows/ChooseIconButton.h"
#include "Tarvock/windows/ClaimSwitch.h"
#include "Tarvock/windows/DraftForm.h"
#include "Tarvock/windows/LinkOptions.h"
#include "Tarvock/windows/MainView.h"
#include "Tarvock/windows/PasskeySwitch.h"

#include "MadeAppsFolder.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Tarvock;
using namespace Tarvock::Testing;

namespace {

// A shown, active window of the main window's size in one appearance, with
// `content` filling it.
struct Screen
{
    Screen(HarbrixUI::Appearance appearance, QWidget *content)
    {
        HarbrixUI::setAppearance(&window, appearance);
        HarbrixUI::setAccent(&window, HarbrixUI::Accent(HarbrixKit::AccentPair::tarvock()));
        window.resize(MainView::contentSize());
        content->setParent(&window);
        content->setGeometry(window.rect());
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QImage picture()
    {
        QCoreApplication::processEvents();
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        window.render(&image);
        return image;
    }

    HarbrixUI::Backdrop window;
};

struct Ringed
{
    const char *name;
    std::function<QWidget *(TarvockModel *)> make; // the screen
    std::function<QWidget *(QWidget *)> control; // on that screen
};

class FocusRingsTest : public ::testing::Test
{
protected:
    FocusRingsTest()
    {
        // An app whose links can be claimed, with no link router set up.
        place.addSpec(apps, SiteAppCore::AppSpec(QStringLiteral("mail-a1b2c3"), QStringLiteral("Mail"),
                                                 QStringLiteral("https://mail.example.com/inbox")),
                      QStringLiteral("6"));
        model.reload();
        model.beginEditing(model.apps().at(0));
    }

    MadeAppsFolder place;
    const QString apps = place.path(QStringLiteral("Apps"));
    TarvockModel model{place.builder(), apps, loopbackLookup(), HarbrixUI::MacCalls{}, std::nullopt, place.defaults};
};

TEST_F(FocusRingsTest, ShowWholeWhenTabBringsTheFocus)
{
    const Ringed cases[] = {
        {"Choose Folder in settings", [](TarvockModel *model) { return new AppsFolderCard(model); },
         [](QWidget *screen) { return static_cast<AppsFolderCard *>(screen)->chooseButton(); }},
        {"the links' claim switch", [](TarvockModel *model) { return new LinkOptions(model); },
         [](QWidget *screen) { return static_cast<LinkOptions *>(screen)->claimSwitch()->glowSwitch(); }},
        // A new app's, with no site icon to use: the button stands alone.
        {"Choose Icon in the form",
         [](TarvockModel *model) {
             model->duplicate(model->apps().at(0));
             model->modifyDraft([](TarvockModel::Draft &draft) { draft.keepsIconOf.reset(); });
             return new NewAppView(model);
         },
         [](QWidget *screen) { return static_cast<DraftForm *>(screen)->iconButtons()->chooseButton(); }},
    };
    for (const Ringed &c : cases) {
        for (const HarbrixUI::Appearance appearance : {HarbrixUI::Appearance::light, HarbrixUI::Appearance::dark}) {
            QWidget *content = c.make(&model);
            Screen screen(appearance, content);
            QWidget *control = c.control(content);
            // The focus the window hands out as it opens shows no ring.
            if (QWidget *handed = QApplication::focusWidget())
                handed->clearFocus();
            for (int tab = 0; tab < 30 && !control->hasFocus(); ++tab)
                QTest::keyClick(&screen.window, Qt::Key_Tab);
            ASSERT_TRUE(control->hasFocus()) << c.name;
            EXPECT_EQ(ringCuts(screen.picture(), &screen.window, control).join(u' ').toStdString(), "")
                << c.name << (appearance == HarbrixUI::Appearance::dark ? ", dark" : ", light");
        }
    }
}

TEST(PasskeySwitch, ItsGlowShowsWholeBesideTheSwitch)
{
    // The switch in its card, off and on: the glow of the switch that is on
    // shows in the card's padding beside it.
    QImage pictures[2];
    QRect track;
    for (const bool on : {false, true}) {
        auto *card = new HarbrixUI::SettingsCard(std::nullopt);
        auto *passkeys = new PasskeySwitch(on, false, true);
        card->addRow(passkeys);
        Screen screen(HarbrixUI::Appearance::dark, card);
        const HarbrixUI::GlowSwitch *glowSwitch = passkeys->row()->glowSwitch();
        ASSERT_EQ(glowSwitch->isChecked(), on);
        track = QRect(glowSwitch->mapTo(&screen.window, QPoint()), glowSwitch->size());
        pictures[on] = screen.picture();
    }
    const QPoint beside(track.right() + 4, track.center().y() + 2);
    EXPECT_NE(pictures[0].pixel(beside), pictures[1].pixel(beside));
}

} // namespace
