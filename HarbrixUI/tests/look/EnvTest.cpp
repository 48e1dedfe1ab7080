/*
 * Checks the widget-tree environment. A value set on a widget is read by its descendants through
 * the nearest ancestor that set it, and a key's default is used when no ancestor did. A change
 * sends Env::changeEvent only into the affected subtree, and only when the value really differs.
 * Appearance follows DesktopSettings unless a widget sets it, and reduced motion weighs the
 * desktop setting against a per-tree override. Tests that change the shared DesktopSettings put it
 * back at the end, because every later test reads the same object.
 */
#include "HarbrixKit/models/AccentPair.h"
#include "HarbrixUI/look/Accent.h"
#include "HarbrixUI/look/Appearance.h"
#include "HarbrixUI/look/DesktopSettings.h"
#include "HarbrixUI/look/Env.h"
#include "HarbrixUI/motion/ReduceMotion.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace HarbrixUI;

namespace {

// The default is -1, so a read with nothing set anywhere up the tree shows the default and not a
// stored value.
const EnvKey<int> depthKey{[] { return -1; }};

// Counts the environment changes a widget is told of.
class ChangeCounter final : public QObject
{
public:
    // Each counter is declared after the Tree in its test, so it is destroyed before the widgets
    // it filters.
    explicit ChangeCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == Env::changeEvent())
            ++count;
        // Returns false so the event still reaches the widget; the counter only watches.
        return false;
    }
};

// The stack root owns the other three through Qt parenting, giving root → middle → leaf and root →
// sibling, all deleted with root.
struct Tree
{
    QWidget root;
    QWidget *middle = new QWidget(&root);
    QWidget *leaf = new QWidget(middle);
    QWidget *sibling = new QWidget(&root);
};

} // namespace

TEST(Env, ValuesComeFromTheNearestWidgetUpTheTree)
{
    Tree tree;
    // Nothing is set yet, so the leaf reads the key's default of -1.
    EXPECT_EQ(Env::value(tree.leaf, depthKey), -1);

    Env::set(&tree.root, depthKey, 0);
    EXPECT_EQ(Env::value(tree.leaf, depthKey), 0);
    EXPECT_EQ(Env::value(tree.sibling, depthKey), 0);

    // Middle's value shadows root's for the leaf only; the sibling is not under middle and still
    // reads root's 0.
    Env::set(tree.middle, depthKey, 1);
    EXPECT_EQ(Env::value(tree.leaf, depthKey), 1);
    EXPECT_EQ(Env::value(tree.sibling, depthKey), 0);

    // Reset drops middle's own value, so the leaf falls back to root's 0 instead of the default.
    Env::reset(tree.middle, depthKey);
    EXPECT_EQ(Env::value(tree.leaf, depthKey), 0);

    // A widget moved elsewhere reads its new ancestors.
    tree.leaf->setParent(tree.sibling);
    // After the move the leaf's ancestors are sibling then root, so sibling's 7 is the nearest
    // value.
    Env::set(tree.sibling, depthKey, 7);
    EXPECT_EQ(Env::value(tree.leaf, depthKey), 7);
}

TEST(Env, ChangesReachTheSubtreeOnlyWhenTheValueChanges)
{
    Tree tree;
    ChangeCounter root(&tree.root);
    ChangeCounter leaf(tree.leaf);
    ChangeCounter sibling(tree.sibling);

    // Setting on middle notifies the leaf below it, but neither root above nor sibling beside it.
    Env::set(tree.middle, depthKey, 1);
    EXPECT_EQ(leaf.count, 1);
    EXPECT_EQ(root.count, 0);
    EXPECT_EQ(sibling.count, 0);

    // Setting the same value again sends nothing, so the count stays 1.
    Env::set(tree.middle, depthKey, 1);
    EXPECT_EQ(leaf.count, 1);

    // Accents are the same accent when their names are.
    setAccent(&tree.root, Accent(HarbrixKit::AccentPair::tarvock()));
    const int before = leaf.count;
    HarbrixKit::AccentPair recoloured = HarbrixKit::AccentPair::tarvock();
    // Only a colour changes and the name stays the same, so the accent counts as unchanged and no
    // event is sent.
    recoloured.light.ink = 0x123456;
    setAccent(&tree.root, Accent(recoloured));
    EXPECT_EQ(leaf.count, before);
    setAccent(&tree.root, Accent(HarbrixKit::AccentPair::kitDefault()));
    EXPECT_EQ(leaf.count, before + 1);
}

TEST(Env, AppearanceFollowsTheDesktopUnlessSet)
{
    // A process-wide object; the appearance is set back to light at the end so later tests start
    // from light.
    DesktopSettings &desktop = DesktopSettings::shared();
    Tree tree;
    tree.root.show();
    ChangeCounter leaf(tree.leaf);
    EXPECT_EQ(appearanceOf(tree.leaf), Appearance::light);

    desktop.setAppearance(Appearance::dark);
    EXPECT_EQ(appearanceOf(tree.leaf), Appearance::dark);
    // One desktop change reaches the leaf as exactly one change event.
    EXPECT_EQ(leaf.count, 1);

    setAppearance(tree.middle, Appearance::light);
    EXPECT_EQ(appearanceOf(tree.leaf), Appearance::light);
    // Middle's own light shields the leaf, while the sibling still follows the dark desktop.
    EXPECT_EQ(appearanceOf(tree.sibling), Appearance::dark);
    desktop.setAppearance(Appearance::light);
}

TEST(Env, OffscreenIsOffUnlessSet)
{
    Tree tree;
    EXPECT_FALSE(isOffscreen(tree.leaf));
    setOffscreen(tree.middle, true);
    EXPECT_TRUE(isOffscreen(tree.leaf));
    EXPECT_FALSE(isOffscreen(tree.sibling));
}

TEST(ReduceMotion, OverrideWinsOverTheDesktop)
{
    // Each case holds the desktop setting, an optional override on the root and the expected
    // result; {true, false} gives false because the override wins.
    struct Case { bool system; std::optional<bool> override; bool reduced; };
    const Case cases[] = {
        {false, std::nullopt, false},
        {true, std::nullopt, true},
        {true, false, false},
        {false, true, true},
    };
    for (const Case &c : cases) {
        DesktopSettings::shared().setReduceMotion(c.system);
        QWidget root;
        auto *child = new QWidget(&root);
        // With no override the desktop value decides for the child.
        if (c.override)
            reduceMotion(&root, *c.override);
        EXPECT_EQ(ReduceMotion::of(child).value(), c.reduced) << c.system;
    }
    // Restores the shared desktop setting for later tests.
    DesktopSettings::shared().setReduceMotion(false);
}
