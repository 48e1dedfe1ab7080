#pragma once

#include <QWidget>

class QAbstractButton;

namespace HarbrixUI {
class DangerIconLabel;
class RollingNumber;
class TextBlock;
} // namespace HarbrixUI

namespace Tarvock {

class TarvockModel;

// The foot of the library: the problem and skipped-apps lines, and the
// button that updates every updatable app or the progress of that update.
// An idle foot takes no room.
class LibraryFoot final : public QWidget
{
    Q_OBJECT

public:
    // Made inside its parent: it shows and hides itself with the model, and
    // shown while it has none it would open as a window of its own.
    LibraryFoot(TarvockModel *model, QWidget *parent);

    // Apps that are outdated or have a newer gallery entry, and do not run.
    [[nodiscard]] static int updatableCount(const TarvockModel &model);

    void follow();

    [[nodiscard]] HarbrixUI::DangerIconLabel *problemLine() const { return m_problem; }
    [[nodiscard]] HarbrixUI::TextBlock *skippedLine() const { return m_skipped; }
    [[nodiscard]] QAbstractButton *updateAllButton() const { return m_updateAll; }
    [[nodiscard]] HarbrixUI::RollingNumber *progress() const { return m_progress; }

signals:
    void updateAll();

private:
    TarvockModel *m_model;
    HarbrixUI::DangerIconLabel *m_problem;
    HarbrixUI::TextBlock *m_skipped;
    QAbstractButton *m_updateAll;
    HarbrixUI::RollingNumber *m_progress;
};

} // namespace Tarvock
