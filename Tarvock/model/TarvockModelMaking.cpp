/*
 * Makes new apps and saves edited ones from the model's draft, doing the building in a worker
 * thread and handling each outcome back on the model's thread through whenDone. Both make and save
 * check the draft, resolve the address it should use and set the making flag. When they finish,
 * they compare the draft serial they started with, so an outcome for a draft that was left never
 * touches the current form. Save holds the bundle for its whole run, and when it rebuilds it first
 * quits the running app through quitAndWait, which sends SIGTERM and polls until the processes
 * end.
 */
#include "Tarvock/model/TarvockModel.h"

#include "HarbrixKit/utilities/Failure.h"
#include "HarbrixKit/utilities/GuiContinuation.h"
#include "Platform/Processes.h"
#include "SiteAppCore/making/IconMaker.h"
#include "SiteAppCore/record/SiteAddress.h"
#include "SiteAppCore/record/TarvockWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent>

#include <csignal>
#include <memory>
#include <variant>

namespace Tarvock {

namespace {

using SiteAppCore::MadeApp;
using SiteAppCore::MakeError;
using Outcome = std::variant<MadeApp, MakeError>;
namespace Words = SiteAppCore::TarvockWords;

// Thirty polls every 100 ms: quitAndWait gives up after about three seconds.
constexpr int quitPolls = 30;
constexpr int pollMs = 100;

// Trims only spaces and tabs at both ends, so "  Mail\t" becomes "Mail" while other whitespace
// stays.
QString trimmedName(const QString &name)
{
    qsizetype start = 0;
    qsizetype end = name.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(name.at(start)))
        ++start;
    while (end > start && blank(name.at(end - 1)))
        --end;
    return name.mid(start, end - start);
}

// Runs the builder's work and turns whatever it throws into a make error.
template<typename Work>
Outcome guarded(Work work)
{
    try {
        return work();
    } catch (const HarbrixKit::Failure<MakeError> &failure) {
        return failure.error();
    } catch (...) {
        // Any exception other than a make failure is reported as copyFailed.
        return MakeError::copyFailed;
    }
}

Outcome buildApp(const QString &folder, const SiteAppCore::AppBuilder &builder, const SiteAppCore::AppSpec &spec,
                 const QByteArray &icon)
{
    // An apps folder on a volume that is not mounted is not made under /Volumes.
    const QStringList parts = QDir::cleanPath(folder).split(u'/', Qt::SkipEmptyParts);
    // For "/Volumes/Disk/Apps" the parts are Volumes, Disk and Apps; if /Volumes/Disk does not
    // exist, moveFailed returns before mkpath could create the folder elsewhere.
    if (parts.size() >= 2 && parts.at(0) == QLatin1String("Volumes")
        && !QFileInfo::exists(QStringLiteral("/Volumes/") + parts.at(1)))
        return MakeError::moveFailed;
    if (!QDir().mkpath(folder))
        return MakeError::copyFailed;
    return guarded([&] { return builder.make(spec, icon, folder); });
}

// The icon is drawn only when newIcon is set; otherwise the builder receives nullopt.
Outcome saveApp(bool newIcon, const SiteAppCore::IconChoice &choice, const SiteAppCore::AppBuilder &builder,
                const SiteAppCore::AppSpec &spec, const MadeApp &app)
{
    std::optional<QByteArray> icon;
    if (newIcon)
        icon = SiteAppCore::IconMaker::icns(choice);
    return guarded([&] { return builder.save(spec, app, icon); });
}

// An invalid or empty address falls back to the root file URL; if drawing the letter icon fails,
// the result is empty bytes.
QByteArray fallbackIconData(const SiteAppCore::AppSpec &spec)
{
    QUrl address(spec.address);
    if (!address.isValid() || address.isEmpty())
        address = QUrl::fromLocalFile(QStringLiteral("/"));
    return SiteAppCore::IconMaker::icns(SiteAppCore::IconChoice::letterIcon(address, spec.name)).value_or(QByteArray());
}

// Tries three sources in order: the kept bundle's AppIcon.icns when it opens and is not empty,
// then the draft's own icon drawn as icns, then a letter icon.
QByteArray iconData(const TarvockModel::Draft &draft)
{
    if (draft.keepsIconOf) {
        QFile kept(*draft.keepsIconOf + QStringLiteral("/Contents/Resources/AppIcon.icns"));
        if (kept.open(QIODevice::ReadOnly)) {
            const QByteArray data = kept.readAll();
            if (!data.isEmpty())
                return data;
        }
    }
    if (const std::optional<QByteArray> made = SiteAppCore::IconMaker::icns(draft.icon))
        return *made;
    return fallbackIconData(draft.spec);
}

// Gives the host in encoded form, or empty for an invalid URL, so make can compare whether two
// addresses name the same site.
QString hostOf(const QUrl &url)
{
    return url.isValid() ? QString::fromLatin1(url.host(QUrl::FullyEncoded).toLatin1()) : QString();
}

QFuture<void> finished()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace

// terminate sends SIGTERM to the given process id.
TarvockModel::Processes TarvockModel::liveProcesses()
{
    return {Platform::Processes::processesOf, [](qint64 pid) { ::kill(pid_t(pid), SIGTERM); },
            Platform::Processes::canSignal};
}

bool TarvockModel::canMake() const
{
    // Also false while a make or save is running, so a second one cannot start.
    return m_draft && !m_making && !trimmedName(m_draft->spec.name).isEmpty();
}

// Copies the builder and gives the copy a fresh passkeys object for this single request, when it
// has one.
SiteAppCore::AppBuilder TarvockModel::forOneRequest() const
{
    SiteAppCore::AppBuilder builder = m_builder;
    if (builder.passkeys)
        builder.passkeys = builder.passkeys->forNewRequest();
    return builder;
}

// Trims the name as save does, so the answer matches what a save would do.
bool TarvockModel::saveRebuilds() const
{
    if (!m_editing || !m_draft)
        return false;
    SiteAppCore::AppSpec saved = m_draft->spec;
    saved.name = trimmedName(saved.name);
    return m_builder.saveRebuilds(*m_editing, saved, m_draft->newIcon);
}

// While the typed text is still the short form of the stored address, the stored full address is
// used as it is; once the typed text differs, it is parsed instead.
std::optional<QUrl> TarvockModel::addressToMake(const Draft &draft)
{
    if (draft.typed == SiteAppCore::shortAddress(draft.spec.address)) {
        const QUrl stored(draft.spec.address, QUrl::StrictMode);
        if (stored.isValid() && !stored.isEmpty())
            return stored;
    }
    return SiteAppCore::siteURL(draft.typed);
}

QString TarvockModel::failureText(MakeError error)
{
    switch (error) {
    case MakeError::signingFailed:
    case MakeError::signatureCheckFailed:
        return Words::makeFailed(Words::signingFailed());
    case MakeError::nameTaken:
        return Words::nameTaken();
    // Every other error is reported as a write failure.
    default:
        return Words::makeFailed(Words::cantWrite());
    }
}

void TarvockModel::tellIfPasskeysOff(const QList<MadeApp> &apps)
{
    QStringList names;
    for (const MadeApp &app : apps) {
        if (m_builder.lacksPasskeyRow(app))
            names.append(app.spec.name);
    }
    if (!names.isEmpty())
        setNotice(Notice{Words::passkeysOff(names), Words::passkeysOffUntilUnlocked(names.size())});
}

QFuture<void> TarvockModel::makeOrSave()
{
    return m_editing ? save() : make();
}

QFuture<void> TarvockModel::make()
{
    if (!canMake())
        return finished();
    Draft copy = *m_draft;
    const std::optional<QUrl> address = addressToMake(copy);
    if (!address) {
        setMakeProblem(Words::notAnAddress());
        return finished();
    }
    const QString absolute = address->toString(QUrl::FullyEncoded);
    // When the address to use differs from the stored one, the stored spec takes it.
    if (absolute != copy.spec.address) {
        // A new site gets its own letter icon; a kept bundle's icon is another site's.
        if (hostOf(*address) != hostOf(QUrl(copy.spec.address))) {
            copy.icon = SiteAppCore::IconChoice::letterIcon(*address, m_draft->spec.name);
            copy.keepsIconOf.reset();
        }
        copy.spec.address = absolute;
    }
    SiteAppCore::AppSpec spec = copy.spec;
    spec.name = trimmedName(spec.name);
    // The letter-icon flag follows the chosen icon only when no bundle icon is kept; otherwise the
    // spec keeps its flag.
    if (!copy.keepsIconOf)
        spec.letterIcon = copy.icon.letter() != nullptr;

    setMaking(true);
    setMakeProblem(std::nullopt);
    const QString folder = m_folder;
    const SiteAppCore::AppBuilder builder = forOneRequest();
    // Drawing the icon decodes the picture, which can take long: the worker does it.
    const auto building = QtConcurrent::run([folder, builder, spec, copy] {
        return buildApp(folder, builder, spec, iconData(copy));
    });
    // The serial is captured now and compared when the outcome arrives.
    return HarbrixKit::whenDone(building, this, [this, serial = m_draftSerial](const Outcome &outcome) {
        // A draft begun after this one was left is not this outcome's.
        const bool ownDraft = serial == m_draftSerial;
        if (const MakeError *error = std::get_if<MakeError>(&outcome)) {
            if (ownDraft)
                setMakeProblem(failureText(*error));
        } else {
            const MadeApp &made = std::get<MadeApp>(outcome);
            if (ownDraft) {
                cancelLookTask();
                setDraft(std::nullopt);
                writeField(QString());
                setScreen(Screen::library);
            }
            reload();
            setJustMade(made.bundleId);
            if (ruleHelper)
                ruleHelper();
            openApp(made);
            // Last, over a notice that the app did not open: the person sees
            // that, but nothing else shows its passkeys are off.
            tellIfPasskeysOff({made});
        }
        // Runs for both outcomes, so the making flag never stays set.
        setMaking(false);
    });
}

QFuture<void> TarvockModel::save()
{
    // An app is not saved under another operation on it.
    if (!canMake() || !m_editing || isBusy(m_editing->bundleId))
        return finished();
    Draft copy = *m_draft;
    const std::optional<QUrl> address = addressToMake(copy);
    if (!address) {
        setMakeProblem(Words::notAnAddress());
        return finished();
    }
    copy.spec.address = address->toString(QUrl::FullyEncoded);
    copy.spec.name = trimmedName(copy.spec.name);
    if (copy.newIcon)
        copy.spec.letterIcon = copy.icon.letter() != nullptr;

    setMaking(true);
    setMakeProblem(std::nullopt);
    const MadeApp edited = *m_editing;
    // Held by its bundle, not by the form: a Cancel does not free the app.
    hold(edited.bundleId);
    // Uses the trimmed, resolved spec rather than the draft itself.
    const bool rebuilds = m_builder.saveRebuilds(edited, copy.spec, copy.newIcon);
    // Without a rebuild the future is ready with false: the save goes on, but the app is not
    // reopened afterwards.
    QFuture<std::optional<bool>> quitting =
        rebuilds ? quitIfRunning(edited) : QtFuture::makeReadyFuture(std::optional<bool>(false));

    return quitting.then(this, [this, copy, edited, serial = m_draftSerial](std::optional<bool> quit) {
        // A running app is never rebuilt under itself: when it did not quit,
        // nothing is saved and the problem line says so.
        if (!quit) {
            setMaking(false);
            release(edited.bundleId);
            // Returns a finished future so that unwrap still yields a void future.
            return finished();
        }
        const SiteAppCore::AppBuilder builder = forOneRequest();
        const auto saving = QtConcurrent::run([copy, builder, edited] {
            return saveApp(copy.newIcon, copy.icon, builder, copy.spec, edited);
        });
        return HarbrixKit::whenDone(saving, this, [this, edited, serial, quit = *quit](const Outcome &outcome) {
            const bool ownDraft = serial == m_draftSerial;
            if (const MakeError *error = std::get_if<MakeError>(&outcome)) {
                if (ownDraft)
                    setMakeProblem(failureText(*error));
            } else {
                const MadeApp &saved = std::get<MadeApp>(outcome);
                if (ownDraft) {
                    setEditing(std::nullopt);
                    setDraft(std::nullopt);
                    setScreen(Screen::library);
                }
                reload();
                // The app is opened again only if it was quit for this rebuild.
                if (quit)
                    openApp(saved);
                tellIfPasskeysOff({saved});
            }
            setMaking(false);
            release(edited.bundleId);
        });
    }).unwrap();
}

QFuture<bool> TarvockModel::quitAndWait(const MadeApp &app)
{
    if (!m_processes.of)
        return QtFuture::makeReadyFuture(false);
    // Without a process list, or when the app has no processes, the result is false, meaning
    // nothing was quit.
    const QList<qint64> pids = m_processes.of(app.bundle);
    if (pids.isEmpty())
        return QtFuture::makeReadyFuture(false);
    for (qint64 pid : pids)
        m_processes.terminate(pid);

    // The promise and the poll count are shared, because the poll lambda is copied into the
    // connection.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    auto polls = std::make_shared<int>(0);
    auto *timer = new QTimer(this);
    const Processes processes = m_processes;
    const auto allEnded = [pids, processes] {
        return std::none_of(pids.begin(), pids.end(), [&](qint64 pid) { return processes.alive(pid); });
    };
    const auto poll = [timer, promise, polls, allEnded] {
        ++*polls;
        const bool ended = allEnded();
        if (ended || *polls >= quitPolls) {
            timer->stop();
            timer->deleteLater();
            promise->addResult(ended);
            promise->finish();
        }
    };
    connect(timer, &QTimer::timeout, this, poll);
    // The first poll follows the requests at once.
    if (allEnded()) {
        // All processes already ended: the result is true and the timer never starts.
        timer->deleteLater();
        promise->addResult(true);
        promise->finish();
        return future;
    }
    // Otherwise each timeout polls, until every process has ended or the last poll reports false.
    timer->start(pollMs);
    return future;
}

} // namespace Tarvock
