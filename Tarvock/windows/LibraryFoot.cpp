/*
 * Builds the library's foot: the problem line and the skipped line stacked on the left, and the
 * update-all button with a rolling progress number at the bottom right. follow() sets the
 * visibility and text of each part from the model. updatableCount() decides whether the button
 * shows, and while an update runs the progress number takes the button's place. When there is
 * nothing to show, the foot drops its top margin and hides. Clicking the button only emits
 * updateAll; the work is done elsewhere.
 */
#include "Tarvock/windows/LibraryFoot.h"

#include "HarbrixUI/controls/DangerIconLabel.h"
#include "HarbrixUI/controls/PillButton.h"
#include "HarbrixUI/controls/TextBlock.h"
#include "HarbrixUI/look/Fonts.h"
#include "HarbrixUI/look/Tokens.h"
#include "HarbrixUI/motion/RollingNumber.h"
#include "SiteAppCore/making/GalleryApps.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/TarvockModel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tarvock {

namespace Words = SiteAppCore::TarvockWords;
using namespace HarbrixUI;

LibraryFoot::LibraryFoot(TarvockModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *row = new QHBoxLayout(this);
    row->setSpacing(int(Space::m));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(int(Space::s));
    m_problem = new DangerIconLabel(QStringLiteral("exclamationmark.triangle.fill"), {});
    m_skipped = new TextBlock({}, Font::body13(), Ink::secondary());
    lines->addWidget(m_problem);
    lines->addWidget(m_skipped);
    // Stretch 1 gives the text lines the spare width, which pushes the button and the progress to
    // the right.
    row->addLayout(lines, 1);
    row->addSpacing(int(Space::m));
    m_updateAll = new PillButton({}, {.prominent = true, .large = false});
    m_progress = new RollingNumber(0, {}, Font::body13(), Ink::secondary());
    row->addWidget(m_updateAll, 0, Qt::AlignBottom);
    row->addWidget(m_progress, 0, Qt::AlignBottom);
    connect(m_updateAll, &QAbstractButton::clicked, this, &LibraryFoot::updateAll);
    // Calling follow() at once means a foot made while nothing is going on starts hidden.
    follow();
}

int LibraryFoot::updatableCount(const TarvockModel &model)
{
    int count = 0;
    for (const SiteAppCore::MadeApp &app : model.apps()) {
        // Running apps are skipped before any other test, so a running app never counts, even when
        // it is outdated.
        if (model.running().contains(app.bundleId))
            continue;
        // The gallery's newer entry is checked only while a gallery is set; without one, only the
        // model's outdated set counts.
        if (model.outdated().contains(app.bundleId)
            || (model.gallery() && SiteAppCore::GalleryApps::newerEntry(app.spec, model.gallery()->pack)))
            ++count;
    }
    return count;
}

void LibraryFoot::follow()
{
    const int count = updatableCount(*m_model);
    const auto &updating = m_model->updating();
    m_problem->setVisible(m_model->makeProblem().has_value());
    m_problem->setTitle(m_model->makeProblem().value_or(QString()));
    m_skipped->setVisible(m_model->skippedLine().has_value());
    m_skipped->setText(m_model->skippedLine().value_or(QString()));
    // The button and the progress never show together: the button needs count of at least 1 and no
    // update under way.
    m_updateAll->setVisible(!updating && count >= 1);
    m_updateAll->setText(Words::updateApps(count));
    m_progress->setVisible(updating.has_value());
    if (updating)
        m_progress->setValue(updating->done, Words::progress(updating->done, updating->total));
    // For example, no problem, no skipped line, no update and a count of 0 give busy false, so the
    // foot has no top margin and is hidden.
    const bool busy = m_model->makeProblem() || m_model->skippedLine() || updating || count >= 1;
    layout()->setContentsMargins(0, busy ? int(Space::panel) : 0, 0, 0);
    setVisible(busy);
}

} // namespace Tarvock
