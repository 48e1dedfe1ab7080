#pragma once

#include "HarbrixKit/models/Shortcut.h"
#include "HarbrixUI/frame/MacCalls.h"
#include "HarbrixUI/motion/StateFace.h"
#include "SiteAppCore/links/ClaimStatus.h"
#include "SiteAppCore/lookup/IconChoice.h"
#include "SiteAppCore/lookup/LookupProblem.h"
#include "SiteAppCore/lookup/SiteLookup.h"
#include "SiteAppCore/making/AppBuilder.h"
#include "SiteAppCore/making/Library.h"
#include "SiteAppCore/packs/GalleryPack.h"
#include "SiteAppCore/packs/GallerySearch.h"
#include "SiteAppCore/record/MadeApp.h"
#include "SiteAppCore/record/MakeError.h"
#include "Tarvock/model/OptionChoices.h"
#include "Tarvock/model/Responsiveness.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
template<typename T>
class QPromise;

namespace Tarvock {

class DraftLookup;
class LookAhead;
template<typename T>
class SpecBinding;

// The application's one model: everything the main window shows, and the
// services that do the work. It lives on the GUI thread. Every field has a
// getter and a change signal of its name; a write of a value equal to the
// stored one is kept silent, so a signal always means a real change.
class TarvockModel : public QObject
{
    Q_OBJECT

public:
    enum class Screen { library, gallery, newApp, edit, options };

    // The new or edited app being prepared.
    struct Draft
    {
        SiteAppCore::AppSpec spec;
        SiteAppCore::IconChoice icon = SiteAppCore::IconChoice::Own{};
        QString typed;                                  // the form's Address text
        std::optional<SiteAppCore::LookupProblem> problem; // what the last look-up reported
        bool looking = false;                           // a look-up for this draft runs
        bool named = false;                             // site facts leave the name alone
        bool retyped = false;                           // site facts leave `typed` alone
        std::optional<QString> keepsIconOf;             // bundle whose AppIcon.icns the app keeps
        bool newIcon = false;                           // saving must write a new icon
        bool customSize = false;                        // the size picker shows Custom
        bool customAgent = false;                       // the agent picker shows Custom
        std::optional<QString> keptText;                // "Also keep inside" as typed
        bool fromGallery = false;

        bool operator==(const Draft &) const = default;
    };

    // Where in the library the form or gallery on show was opened from, for
    // the keys to go back to when the library shows again: the row of the
    // app with `bundleId`, or with none the library's field.
    struct LibrarySpot
    {
        QString bundleId;

        bool operator==(const LibrarySpot &) const = default;
    };

    // A pending confirmation.
    struct Ask
    {
        enum class Kind { clear, trash };

        Kind kind = Kind::clear;
        SiteAppCore::MadeApp app;
        qint64 size = 0; // bytes of the app's website data

        bool operator==(const Ask &) const = default;
    };

    struct Progress
    {
        int done = 0;
        int total = 0;

        bool operator==(const Progress &) const = default;
    };

    // A failure told over the main window until the person's OK.
    struct Notice
    {
        QString title;
        QString detail;

        bool operator==(const Notice &) const = default;
    };

    using Gallery = SiteAppCore::PackCopy<SiteAppCore::GalleryPack>;

    // Recording services for tests, the live ones for the application; live
    // calls under the test host stop the process. `container` is the
    // app-group container that holds the link-claims file; `defaults` is the
    // user-defaults file that keeps the apps folders.
    TarvockModel(SiteAppCore::AppBuilder builder, const QString &folder, SiteAppCore::SiteLookup lookup,
                 HarbrixUI::MacCalls calls, const std::optional<QString> &container, const QString &defaults,
                 QObject *parent = nullptr);
    ~TarvockModel() override;

    // The model wired to the live services of this machine. The passkey
    // allow list's key is asked for only when a made app's row is read or
    // written: the keyring may first ask the user to make or unlock it.
    [[nodiscard]] static TarvockModel *live(QObject *parent = nullptr);
    // "appsFolder" from the defaults file, else ~/Applications/Tarvock.
    [[nodiscard]] static QString defaultAppsFolder(const QString &defaults);

    // Fields.
    [[nodiscard]] const QString &field() const { return m_field; }
    [[nodiscard]] const std::optional<QString> &fieldProblem() const { return m_fieldProblem; }
    [[nodiscard]] Screen screen() const { return m_screen; }
    [[nodiscard]] const std::optional<Draft> &draft() const { return m_draft; }
    [[nodiscard]] const std::optional<SiteAppCore::MadeApp> &editing() const { return m_editing; }
    [[nodiscard]] const std::optional<LibrarySpot> &librarySpot() const { return m_librarySpot; }
    [[nodiscard]] OptionsTab optionsTab() const { return m_optionsTab; }
    [[nodiscard]] const QList<SiteAppCore::MadeApp> &apps() const { return m_apps; }
    [[nodiscard]] const QSet<QString> &running() const { return m_running; }
    [[nodiscard]] bool making() const { return m_making; }
    [[nodiscard]] const std::optional<QString> &makeProblem() const { return m_makeProblem; }
    [[nodiscard]] const std::optional<QString> &justMade() const { return m_justMade; }
    [[nodiscard]] const QSet<QString> &outdated() const { return m_outdated; }
    [[nodiscard]] const std::optional<Progress> &updating() const { return m_updating; }
    [[nodiscard]] const QHash<QString, HarbrixUI::StateFace> &updateMarks() const { return m_updateMarks; }
    [[nodiscard]] const std::optional<QString> &skippedLine() const { return m_skippedLine; }
    [[nodiscard]] const std::optional<Ask> &asking() const { return m_asking; }
    [[nodiscard]] const std::optional<Gallery> &gallery() const { return m_gallery; }
    [[nodiscard]] const QHash<QString, QImage> &galleryPlates() const { return m_galleryPlates; }
    [[nodiscard]] const std::optional<QString> &galleryGroup() const { return m_galleryGroup; }
    [[nodiscard]] const std::optional<QString> &galleryHover() const { return m_galleryHover; }
    [[nodiscard]] bool trashLogins() const { return m_trashLogins; }
    [[nodiscard]] const SiteAppCore::AppBuilder &builder() const { return m_builder; }
    [[nodiscard]] const QString &folder() const { return m_folder; }
    [[nodiscard]] const QStringList &earlierFolders() const { return m_earlierFolders; }
    [[nodiscard]] const SiteAppCore::SiteLookup &lookup() const { return m_lookup; }
    [[nodiscard]] const HarbrixUI::MacCalls &calls() const { return m_calls; }
    [[nodiscard]] const SiteAppCore::Library &library() const { return m_library; }
    [[nodiscard]] const std::optional<QString> &claimsFile() const { return m_claimsFile; }
    [[nodiscard]] const SiteAppCore::ClaimStatus::Veerwin &veerwin() const { return m_veerwin; }
    [[nodiscard]] const std::optional<Notice> &notice() const { return m_notice; }

    // Writes of the views' bindings.
    void writeField(const QString &text);
    void setScreen(Screen screen);
    void setOptionsTab(OptionsTab tab);
    void setGalleryGroup(const std::optional<QString> &group);
    void setGalleryHover(const std::optional<QString> &id);
    void setTrashLogins(bool on);
    void setAsking(const std::optional<Ask> &ask);
    // Every set is announced; plates are drawn again only for a new pack or folder.
    void setGallery(const std::optional<Gallery> &gallery);
    // A later notice takes the place of the one shown.
    void setNotice(const std::optional<Notice> &notice);
    // What the desktop would not open or show, named `name`, at `path`; the
    // detail says which folder holds it, the home folder written as ~.
    [[nodiscard]] static Notice couldntOpen(const QString &name, const QString &path);
    [[nodiscard]] static Notice couldntShow(const QString &name, const QString &path);

    // Handing a made app or an address to the desktop. What the desktop
    // does not take is told: in `notice`, or in the form's `makeProblem`
    // for an address behind the button `action` of the form on show.
    void openApp(const SiteAppCore::MadeApp &app);
    void revealApp(const SiteAppCore::MadeApp &app);
    void openForForm(const QUrl &address, const QString &action);

    // The library and its folders.
    void reload();
    void setFolder(const QString &folder);
    void setEarlierFolders(const QStringList &folders);
    // Reloads, then opens the editor for the made app with that identifier.
    void editApp(const QString &bundleId);
    // A made app launched or quit; `pid` is the process that ended, when known.
    void runningChanged(const std::optional<QString> &bundleId, std::optional<qint64> pid, bool launched);
    // Live calls only: which made apps run now, and watching them start and end.
    void refreshRunning();
    void watchWorkspace();

    // Screens.
    void showGallery();
    void leaveDraft();
    [[nodiscard]] bool galleryInView() const;

    // The field and drafts.
    void submitField();
    [[nodiscard]] QList<SiteAppCore::GalleryPack::Entry> gallerySuggestions() const;
    void startFromGalleryEntry(const SiteAppCore::GalleryPack::Entry &entry);
    void beginEditing(const SiteAppCore::MadeApp &app);
    void openDraft(const SiteAppCore::AppSpec &spec, const SiteAppCore::MadeApp &from,
                   const std::optional<SiteAppCore::MadeApp> &toEdit);
    void duplicate(const SiteAppCore::MadeApp &app);
    // The library has taken the keys back to where they left it.
    void forgetLibrarySpot() { m_librarySpot.reset(); }
    void setOwnIcon(const QByteArray &data);
    // A chosen file gave no picture to use: the problem line says so until a
    // picture is taken or the draft is left, made or saved.
    void refusePicture();
    [[nodiscard]] bool canUseSiteIcon() const;
    void useSiteIcon();
    void nameEdited(const QString &name);
    void addressTyped(const QString &text);
    void lookUpTypedAddress();
    void startLooking(const QUrl &address, const QString &specId);
    // Changes the draft in place as one announcement; nothing without a draft.
    void modifyDraft(const std::function<void(Draft &)> &change);

    // A two-way binding to one setting of the draft's app record: reads the
    // draft's value, or the setting's default without a draft; writes change
    // the draft in place, and nothing without one.
    template<typename T>
    [[nodiscard]] SpecBinding<T> specBinding(T SiteAppCore::AppSpec::*key);
    // The record a draft starts from, with every setting at its default.
    [[nodiscard]] static const SiteAppCore::AppSpec &defaultSpec();

    // Option bindings: each pair converts between a control's value and the
    // draft; a setter without a draft does nothing.
    [[nodiscard]] std::optional<HarbrixKit::Shortcut> readShortcut() const;
    void writeShortcut(const std::optional<HarbrixKit::Shortcut> &shortcut);
    [[nodiscard]] int readZoomPercent() const;
    void writeZoomPercent(int percent);
    [[nodiscard]] Agent readAgent() const;
    void writeAgent(Agent agent);
    [[nodiscard]] WindowSize readWindowSize() const;
    void writeWindowSize(WindowSize size);
    // For the app record's number fields, such as width and height.
    [[nodiscard]] int readSpecNumber(double SiteAppCore::AppSpec::*key) const;
    void writeSpecNumber(double SiteAppCore::AppSpec::*key, int value);
    [[nodiscard]] QString readKeptSites() const;
    void writeKeptSites(const QString &text);
    [[nodiscard]] static QStringList parseHostList(const QString &text);

    [[nodiscard]] bool canStartHidden() const;
    [[nodiscard]] QString downloadsFolderName() const;

    // Link claims for the link router.
    [[nodiscard]] std::optional<SiteAppCore::ClaimStatus> claimStatus() const;
    [[nodiscard]] QString claimTitle() const;
    [[nodiscard]] std::optional<QString> claimNote(const SiteAppCore::ClaimStatus &status) const;
    [[nodiscard]] std::optional<std::pair<QString, QUrl>> claimAction(const SiteAppCore::ClaimStatus &status) const;
    // Writes the claims of the library, only when its bytes change; removes
    // the file when no app claims links. Failures leave the file as it was.
    void writeLinkClaims();
    [[nodiscard]] static QString veerwinBundleID();
    // What this computer has of the link router.
    [[nodiscard]] static SiteAppCore::ClaimStatus::Veerwin veerwinStatus();
    void refreshVeerwinStatus();

    // Making and saving: the forms' primary action. Each finishes its future
    // once its outcome is applied; a failure is told in `makeProblem`.
    [[nodiscard]] bool canMake() const;
    // Whether saving the edited app builds it again.
    [[nodiscard]] bool saveRebuilds() const;
    QFuture<void> makeOrSave();
    QFuture<void> make();
    QFuture<void> save();
    // The address a draft is made from: the stored one while the typed text
    // is its short form, else the typed text as a web address.
    [[nodiscard]] static std::optional<QUrl> addressToMake(const Draft &draft);
    [[nodiscard]] static QString failureText(SiteAppCore::MakeError error);

    // The running copies of made apps, as quitting them needs.
    struct Processes
    {
        std::function<QList<qint64>(const QString &bundle)> of;
        std::function<void(qint64 pid)> terminate;
        std::function<bool(qint64 pid)> alive;
    };
    // Live processes with live calls; none otherwise, unless a test sets some.
    void setProcesses(Processes processes) { m_processes = std::move(processes); }
    [[nodiscard]] static Processes liveProcesses();
    // Asks every running copy of the app to quit and polls up to 30 times,
    // 0.1 s apart; true when every copy ended. False at once when none runs.
    QFuture<bool> quitAndWait(const SiteAppCore::MadeApp &app);
    // True when the app ran and quit, false when it was not running; absent
    // when it did not quit, with the problem line set.
    QFuture<std::optional<bool>> quitIfRunning(const SiteAppCore::MadeApp &app);

    // Clearing website data and moving to the Trash: `ask` measures the
    // app's website data and raises the question, `confirmAsk` carries it out.
    QFuture<void> ask(Ask::Kind kind, const SiteAppCore::MadeApp &app);
    QFuture<void> confirmAsk();

    // Updating made apps built from an older template or with a newer
    // gallery fix, one app after the other off the GUI thread; each finishes
    // its future once the library is reloaded. A single update quits a
    // running app first and opens it again; the update of all apps leaves
    // running apps out. Nothing starts while `updating` is set, and an app
    // whose save, update, clearing or Trash move runs is never touched by a
    // second one: a run waits for it, then takes the app as it is by then.
    QFuture<void> updateApp(const SiteAppCore::MadeApp &app);
    QFuture<void> updateWithGalleryFix(const SiteAppCore::MadeApp &app);
    QFuture<void> updateAll();
    // The engine of the three: one request of the keyring's serves the whole
    // run; it finishes with the apps it updated.
    QFuture<QList<SiteAppCore::MadeApp>> updateApps(const QList<SiteAppCore::MadeApp> &apps);
    // One app's update: rebuilt when outdated, then saved with the fix when
    // there is one; false when either fails.
    [[nodiscard]] static bool updateTask(SiteAppCore::MadeApp app, bool outdated, const SiteAppCore::AppBuilder &builder,
                                         const std::optional<SiteAppCore::AppSpec> &fixed);
    // The app's settings with the newer gallery entry's fix, when there is one.
    [[nodiscard]] std::optional<SiteAppCore::AppSpec> fixedSpec(const SiteAppCore::MadeApp &app) const;
    // A save, update, clearing or Trash move of this app runs now, whether
    // or not its form is still open.
    [[nodiscard]] bool isBusy(const QString &bundleId) const;

    // Asked to run after an app is made: the template's rule-store helper.
    std::function<void()> ruleHelper;

signals:
    void fieldChanged();
    void fieldProblemChanged();
    void screenChanged();
    void draftChanged();
    void editingChanged();
    void optionsTabChanged();
    void appsChanged();
    void runningSetChanged(); // `running` changed
    void makingChanged();
    void makeProblemChanged();
    void justMadeChanged();
    void outdatedChanged();
    void updatingChanged();
    void updateMarksChanged();
    void skippedLineChanged();
    void askingChanged();
    void galleryChanged();
    void galleryPlatesChanged();
    void galleryGroupChanged();
    void galleryHoverChanged();
    void trashLoginsChanged();
    void folderChanged();
    void earlierFoldersChanged();
    void veerwinChanged();
    void noticeChanged();

private:
    // The setter rule: an equal value is kept silently.
    template<typename T>
    void store(T &slot, const T &value, void (TarvockModel::*changed)())
    {
        if (slot == value)
            return;
        slot = value;
        emit(this->*changed)();
    }

    void setFieldProblem(const std::optional<QString> &problem);
    void setDraft(const std::optional<Draft> &draft);
    void setEditing(const std::optional<SiteAppCore::MadeApp> &app);
    void setApps(const QList<SiteAppCore::MadeApp> &apps);
    void setRunning(const QSet<QString> &running);
    void setMakeProblem(const std::optional<QString> &problem);
    void setJustMade(const std::optional<QString> &bundleId);
    void setMaking(bool making);
    // The builder for one request of the person's: it asks the keyring at
    // most once, and a refusal holds for that request only.
    [[nodiscard]] SiteAppCore::AppBuilder forOneRequest() const;
    // One notice naming the apps that offer passkeys but whose rows the
    // keyring kept out.
    void tellIfPasskeysOff(const QList<SiteAppCore::MadeApp> &apps);
    void setOutdated(const QSet<QString> &outdated);
    void setUpdating(const std::optional<Progress> &progress);
    void setUpdateMarks(const QHash<QString, HarbrixUI::StateFace> &marks);
    void setSkippedLine(const std::optional<QString> &line);
    void markUpdate(const QString &bundleId, HarbrixUI::StateFace face);
    // Marks the app busy for one operation; releasing it runs, afterwards,
    // what waits for it.
    void hold(const QString &bundleId);
    void release(const QString &bundleId);
    [[nodiscard]] std::optional<SiteAppCore::MadeApp> listed(const QString &bundleId) const;
    struct UpdateRun;
    void updateNext(const QList<SiteAppCore::MadeApp> &apps, qsizetype index, std::shared_ptr<UpdateRun> run);

    void lookAhead();
    void applyFacts(const SiteAppCore::SiteFacts &facts);
    void cancelLookTask();
    void renderGalleryPlates(const std::optional<Gallery> &old);

    QString m_field;
    std::optional<QString> m_fieldProblem;
    Screen m_screen = Screen::library;
    std::optional<Draft> m_draft;
    quint64 m_draftSerial = 0; // counts drafts begun and left: a make or save ends only its own
    std::optional<SiteAppCore::MadeApp> m_editing;
    std::optional<LibrarySpot> m_librarySpot;
    OptionsTab m_optionsTab = OptionsTab::window;
    QList<SiteAppCore::MadeApp> m_apps;
    QSet<QString> m_running;
    bool m_making = false;
    std::optional<QString> m_makeProblem;
    std::optional<QString> m_justMade;
    QSet<QString> m_outdated;
    std::optional<Progress> m_updating;
    QHash<QString, HarbrixUI::StateFace> m_updateMarks;
    QSet<QString> m_building; // bundle identifiers held by a running operation
    QHash<QString, QList<std::function<void()>>> m_whenFree; // what waits for a held app
    std::optional<QString> m_skippedLine;
    std::optional<Ask> m_asking;
    std::optional<Gallery> m_gallery;
    SiteAppCore::GallerySearch m_gallerySearch; // of m_gallery, made when it is set
    QHash<QString, QImage> m_galleryPlates;
    std::optional<QString> m_galleryGroup;
    std::optional<QString> m_galleryHover;
    bool m_trashLogins = false;
    SiteAppCore::AppBuilder m_builder;
    QString m_folder;
    QStringList m_earlierFolders;
    SiteAppCore::SiteLookup m_lookup;
    HarbrixUI::MacCalls m_calls;
    SiteAppCore::Library m_library;
    QTimer *m_workspacePoll = nullptr;
    ResponsivenessProbes m_probes;
    QPointer<DraftLookup> m_lookTask;
    QPointer<LookAhead> m_ahead;
    std::optional<QString> m_claimsFile;
    SiteAppCore::ClaimStatus::Veerwin m_veerwin;
    std::optional<Notice> m_notice;
    QString m_defaults;
    Processes m_processes;
};

template<typename T>
class SpecBinding
{
public:
    SpecBinding(TarvockModel *model, T SiteAppCore::AppSpec::*key)
        : m_model(model)
        , m_key(key)
    {}

    [[nodiscard]] T value() const
    {
        const std::optional<TarvockModel::Draft> &draft = m_model->draft();
        return draft ? draft->spec.*m_key : TarvockModel::defaultSpec().*m_key;
    }

    void set(const T &value) const
    {
        m_model->modifyDraft([this, &value](TarvockModel::Draft &draft) { draft.spec.*m_key = value; });
    }

private:
    TarvockModel *m_model;
    T SiteAppCore::AppSpec::*m_key;
};

template<typename T>
SpecBinding<T> TarvockModel::specBinding(T SiteAppCore::AppSpec::*key)
{
    return SpecBinding<T>(this, key);
}

} // namespace Tarvock
