// The model's drafts: starting one, looking its site up, and the edits of its
// name, address and icon before it is made or saved.
#include "Tarvock/model/TarvockModel.h"

#include "HarbrixKit/utilities/GuiContinuation.h"
#include "SiteAppCore/making/GalleryApps.h"
#include "SiteAppCore/making/IconMaker.h"
#include "SiteAppCore/record/SiteAddress.h"
#include "SiteAppCore/record/TarvockWords.h"
#include "Tarvock/model/DraftLookup.h"
#include "Tarvock/model/LookAhead.h"

#include <QtConcurrent>

namespace Tarvock {

using SiteAppCore::AppSpec;
using SiteAppCore::GalleryPack;
using SiteAppCore::IconChoice;
using SiteAppCore::MadeApp;
using SiteAppCore::SiteFacts;

namespace {

// Side length, in pixels, of each gallery plate image that renderGalleryPlates draws.
constexpr int plateSide = 96;

// Accepts an address only when QUrl parses it in strict mode and it names a scheme, so a bare host
// such as "example.com", which parses with an empty scheme, gives nullopt.
std::optional<QUrl> parsedAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

bool isLetter(const IconChoice &icon)
{
    return icon.letter() != nullptr;
}

} // namespace

// Reads the old value before storing so a lookahead starts only when the text really changes;
// writing the same text again starts nothing.
void TarvockModel::writeField(const QString &text)
{
    const QString old = m_field;
    store(m_field, text, &TarvockModel::fieldChanged);
    if (old != text)
        lookAhead();
}

// Looks up the site the field names while the person is still typing, so startLooking can take
// over the answer later. At most one lookahead runs: the same address keeps the current one, and a
// different address cancels the old one and schedules its deletion before creating a new one.
void TarvockModel::lookAhead()
{
    const std::optional<QUrl> url = SiteAppCore::siteURL(m_field);
    if (!url)
        return;
    if (m_ahead && m_ahead->address() == *url)
        return;
    if (m_ahead) {
        m_ahead->cancel();
        m_ahead->deleteLater();
    }
    m_ahead = new LookAhead(*url, m_lookup, this);
}

// Text that is not a site address goes to the gallery: one suggestion starts a draft from it, none
// reports a problem, and several show the gallery if it is not already in view. A valid address
// starts a fresh draft on the new-app screen.
void TarvockModel::submitField()
{
    const std::optional<QUrl> url = SiteAppCore::siteURL(m_field);
    if (!url) {
        QList<GalleryPack::Entry> candidates;
        if (m_gallery && !m_gallery->pack.listed().isEmpty())
            candidates = gallerySuggestions();
        if (candidates.size() == 1) {
            startFromGalleryEntry(candidates.first());
        } else if (candidates.isEmpty()) {
            QString blank = m_field;
            // Text made only of spaces and tabs counts as blank, which clears the problem instead
            // of reporting that it is not an address.
            blank.remove(u' ').remove(u'\t');
            setFieldProblem(blank.isEmpty() ? std::nullopt : std::optional(SiteAppCore::TarvockWords::notAnAddress()));
        } else if (!galleryInView()) {
            showGallery();
        }
        return;
    }

    setFieldProblem(std::nullopt);
    setMakeProblem(std::nullopt);
    setJustMade(std::nullopt);
    const QString address = url->toString(QUrl::FullyEncoded);
    const QString name = SiteAppCore::SiteLookup::nameFromHost(*url);
    AppSpec spec(AppSpec::newID(address), name, address);
    // A gallery entry for the same address adjusts the new spec through applyGalleryFix.
    if (m_gallery) {
        if (const std::optional<GalleryPack::Entry> entry = m_gallery->pack.entry(*url))
            SiteAppCore::GalleryApps::applyGalleryFix(*entry, true, spec);
    }
    Draft draft;
    draft.spec = spec;
    draft.icon = IconChoice::letterIcon(*url, name);
    draft.typed = SiteAppCore::shortAddress(address);
    draft.looking = true;
    // Bumping the serial means any make or save outcome begun under an earlier draft no longer
    // counts as this draft's.
    ++m_draftSerial;
    m_librarySpot = LibrarySpot{};
    setDraft(draft);
    setScreen(Screen::newApp);
    // The lookup carries the spec id so that facts which arrive after the draft was replaced are
    // dropped.
    startLooking(*url, spec.id);
}

// Searches by the encoded host when the field parses as an address with a host, otherwise by the
// raw text, within the current gallery group.
QList<GalleryPack::Entry> TarvockModel::gallerySuggestions() const
{
    if (!m_gallery)
        return {};
    QString query = m_field;
    if (const std::optional<QUrl> url = SiteAppCore::siteURL(m_field); url && !url->host().isEmpty())
        query = url->host(QUrl::FullyEncoded);
    return m_gallerySearch.find(query, m_galleryGroup);
}

void TarvockModel::startFromGalleryEntry(const GalleryPack::Entry &entry)
{
    // An entry whose address does not parse strictly is ignored, and the current draft stays as it
    // is.
    const std::optional<QUrl> url = parsedAddress(entry.address);
    if (!url)
        return;
    setFieldProblem(std::nullopt);
    setMakeProblem(std::nullopt);
    setJustMade(std::nullopt);
    // Any edit in progress is left, because a draft started from the gallery always makes a new
    // app.
    setEditing(std::nullopt);

    const AppSpec spec = SiteAppCore::GalleryApps::fromGalleryEntry(entry);
    std::optional<IconChoice> icon;
    if (m_gallery)
        icon = SiteAppCore::GalleryApps::entryIcon(entry, m_gallery->folder, m_gallery->pack);
    Draft draft;
    draft.spec = spec;
    // Without a loaded gallery, or when the entry has no icon, the entry gets a letter icon.
    draft.icon = icon.value_or(IconChoice::letterIcon(*url, entry.name));
    draft.typed = SiteAppCore::shortAddress(entry.address);
    draft.looking = true;
    // Because named is set, looked-up facts never overwrite the entry's name, and fromGallery
    // makes applyFacts keep the gallery's address and icon until the address is retyped.
    draft.named = true;
    draft.fromGallery = true;
    ++m_draftSerial;
    m_librarySpot = LibrarySpot{};
    setDraft(draft);
    setScreen(Screen::newApp);
    startLooking(*url, spec.id);
}

// Shared by editing and duplicating: it starts a draft from an existing spec without starting a
// site lookup, after cancelling any lookup still running.
void TarvockModel::openDraft(const AppSpec &spec, const MadeApp &from, const std::optional<MadeApp> &toEdit)
{
    cancelLookTask();
    setMakeProblem(std::nullopt);
    setJustMade(std::nullopt);
    setEditing(toEdit);
    setOptionsTab(OptionsTab::window);
    if (m_calls.isLive)
        refreshVeerwinStatus();

    // An address that does not parse falls back to the root file URL, so the letter icon still has
    // a URL to draw from.
    const QUrl address = parsedAddress(spec.address).value_or(QUrl::fromLocalFile(QStringLiteral("/")));
    Draft draft;
    draft.spec = spec;
    draft.icon = IconChoice::letterIcon(address, spec.name);
    draft.typed = SiteAppCore::shortAddress(spec.address);
    draft.named = true;
    // Points at the source bundle, from which iconData reads the icon file when the app is made.
    draft.keepsIconOf = from.bundle;
    ++m_draftSerial;
    m_librarySpot = LibrarySpot{from.bundleId};
    setDraft(draft);
}

void TarvockModel::beginEditing(const MadeApp &app)
{
    // The app passed as the icon source is also the edit target.
    openDraft(app.spec, app, app);
    setScreen(Screen::edit);
}

void TarvockModel::duplicate(const MadeApp &app)
{
    AppSpec spec = app.spec;
    // A fresh id makes the copy a separate app even though it has the same address.
    spec.id = AppSpec::newID(spec.address);
    // Links and a system-wide key can belong to one app only: the copy
    // would claim them in vain, unseen, while the original holds them.
    spec.claimLinks = false;
    spec.shortcut = std::nullopt;
    QSet<QString> taken;
    for (const MadeApp &each : std::as_const(m_apps))
        taken.insert(each.spec.name);
    // Tries n = 2, 3, and so on until numberedName gives a name no listed app has, so a second
    // copy of an app whose n = 2 name is taken gets the n = 3 name.
    for (qint64 n = 2;; ++n) {
        const QString candidate = SiteAppCore::TarvockWords::numberedName(app.spec.name, n);
        if (!taken.contains(candidate)) {
            spec.name = candidate;
            break;
        }
    }
    // There is no edit target, so the copy is made as a new app but keeps the original bundle's
    // icon.
    openDraft(spec, app, std::nullopt);
    setScreen(Screen::newApp);
}

// Resets the pointer after cancelling, so a repeated call does nothing.
void TarvockModel::cancelLookTask()
{
    if (!m_lookTask)
        return;
    m_lookTask->cancel();
    m_lookTask->deleteLater();
    m_lookTask = nullptr;
}

void TarvockModel::startLooking(const QUrl &address, const QString &specId)
{
    cancelLookTask();
    // When the lookahead is already fetching this same address, its pending facts go to the
    // DraftLookup instead of asking the site a second time.
    std::optional<QFuture<std::optional<SiteFacts>>> takeOver;
    if (m_ahead && m_ahead->address() == address)
        takeOver = m_ahead->facts();
    m_lookTask = new DraftLookup(address, specId, m_lookup, takeOver, this);
    connect(m_lookTask, &DraftLookup::found, this, [this](const SiteFacts &facts, const QString &forSpec) {
        // Facts never reach another draft than the one they were asked for.
        if (!m_draft || m_draft->spec.id != forSpec)
            return;
        applyFacts(facts);
    });
}

// A gallery draft whose address has not been retyped keeps its address, name and icon, and loses
// only a noAnswer problem when its icon already has a picture. Any other draft takes the found
// address, takes the typed text unless retyped, takes the name unless named, and takes the icon
// unless it is the person's own.
void TarvockModel::applyFacts(const SiteFacts &facts)
{
    if (!m_draft)
        return;
    Draft draft = *m_draft;
    draft.looking = false;
    draft.problem = facts.problem;
    if (draft.fromGallery && !draft.retyped) {
        if (draft.problem == SiteAppCore::LookupProblem::noAnswer && draft.icon.picture())
            draft.problem = std::nullopt;
    } else {
        draft.spec.address = facts.address.toString(QUrl::FullyEncoded);
        if (!draft.retyped)
            draft.typed = SiteAppCore::shortAddress(draft.spec.address);
        if (!draft.named)
            draft.spec.name = facts.name;
        if (!draft.icon.own()) {
            if (facts.icon.picture())
                draft.icon = facts.icon;
            else
                draft.icon = IconChoice::letterIcon(facts.address, draft.spec.name);
        }
    }
    setDraft(draft);
}

// A chosen picture clears an earlier not-a-picture problem and stops the draft from keeping the
// old bundle's icon; newIcon tells a save to write the icon.
void TarvockModel::setOwnIcon(const QByteArray &data)
{
    if (!m_draft)
        return;
    if (m_makeProblem == SiteAppCore::TarvockWords::notAPicture())
        setMakeProblem(std::nullopt);
    modifyDraft([&data](Draft &draft) { draft.icon = IconChoice::Own{data}; });
    modifyDraft([](Draft &draft) { draft.keepsIconOf.reset(); });
    modifyDraft([](Draft &draft) { draft.newIcon = true; });
}

void TarvockModel::refusePicture()
{
    if (m_draft)
        setMakeProblem(SiteAppCore::TarvockWords::notAPicture());
}

// Going back to the site icon is offered only when something replaced it: the person's own
// picture, or a kept icon that is not a letter icon.
bool TarvockModel::canUseSiteIcon() const
{
    if (!m_draft)
        return false;
    if (m_draft->icon.own())
        return true;
    return m_draft->keepsIconOf.has_value() && !m_draft->spec.letterIcon;
}

void TarvockModel::useSiteIcon()
{
    if (!m_draft)
        return;
    const std::optional<QUrl> address = parsedAddress(m_draft->spec.address);
    if (!address)
        return;
    // newIcon is set only while editing, because a save writes an icon only when newIcon is true.
    const bool editing = m_editing.has_value();
    modifyDraft([&](Draft &draft) {
        draft.icon = IconChoice::letterIcon(*address, draft.spec.name);
        draft.keepsIconOf.reset();
        draft.newIcon = editing;
        draft.looking = true;
    });
    startLooking(*address, m_draft->spec.id);
}

void TarvockModel::nameEdited(const QString &name)
{
    if (!m_draft || m_draft->spec.name == name)
        return;
    Draft draft = *m_draft;
    draft.spec.name = name;
    draft.named = true;
    // A letter icon kept from the bundle is dropped; while editing, newIcon makes the save write
    // the redrawn one.
    if (draft.keepsIconOf && draft.spec.letterIcon) {
        // The kept icon is a letter of the old name.
        draft.keepsIconOf.reset();
        draft.newIcon = m_editing.has_value();
    }
    // A letter icon follows the name and is redrawn from the new name whenever the stored address
    // parses.
    if (isLetter(draft.icon)) {
        if (const std::optional<QUrl> address = parsedAddress(draft.spec.address))
            draft.icon = IconChoice::letterIcon(*address, name);
    }
    setDraft(draft);
}

// Only records the text and marks it retyped; no lookup starts until lookUpTypedAddress runs.
void TarvockModel::addressTyped(const QString &text)
{
    if (!m_draft || m_draft->typed == text)
        return;
    modifyDraft([&text](Draft &draft) { draft.typed = text; });
    modifyDraft([](Draft &draft) { draft.retyped = true; });
}

void TarvockModel::lookUpTypedAddress()
{
    if (!m_draft)
        return;
    const std::optional<QUrl> url = SiteAppCore::siteURL(m_draft->typed);
    if (!url) {
        setMakeProblem(SiteAppCore::TarvockWords::notAnAddress());
        return;
    }
    setMakeProblem(std::nullopt);
    const QString address = url->toString(QUrl::FullyEncoded);
    // An address equal to the stored one neither changes the draft nor looks the site up again.
    if (address == m_draft->spec.address)
        return;
    modifyDraft([&](Draft &draft) {
        draft.spec.address = address;
        draft.looking = true;
        draft.problem.reset();
        if (!draft.named)
            draft.spec.name = SiteAppCore::SiteLookup::nameFromHost(*url);
        // The icon always resets to a letter icon here, even when it was the person's own picture.
        draft.icon = IconChoice::letterIcon(*url, draft.spec.name);
    });
    startLooking(*url, m_draft->spec.id);
}

// Does nothing unless the gallery changed. It empties the plates first, then draws the listed
// entries that lack a plate in a worker thread.
void TarvockModel::renderGalleryPlates(const std::optional<Gallery> &old)
{
    if (old == m_gallery)
        return;
    store(m_galleryPlates, QHash<QString, QImage>(), &TarvockModel::galleryPlatesChanged);
    if (!m_gallery)
        return;

    QList<GalleryPack::Entry> missing;
    for (const GalleryPack::Entry &entry : m_gallery->pack.listed()) {
        if (!m_galleryPlates.contains(entry.id))
            missing.append(entry);
    }
    // The worker gets its own copy of the gallery, so it never reads the member while the model
    // changes it.
    const Gallery gallery = *m_gallery;
    const auto drawing = QtConcurrent::run([gallery, missing] {
        QList<std::pair<QString, QImage>> plates;
        for (const GalleryPack::Entry &entry : missing) {
            std::optional<IconChoice> icon =
                SiteAppCore::GalleryApps::entryIcon(entry, gallery.folder, gallery.pack);
            if (!icon) {
                const std::optional<QUrl> url = parsedAddress(entry.address);
                if (!url)
                    continue;
                icon = IconChoice::letterIcon(*url, entry.name);
            }
            // An entry whose icon cannot be scaled to the plate size gets no plate.
            if (const std::optional<QImage> image = SiteAppCore::IconMaker::scaledImage(*icon, plateSide))
                plates.append({entry.id, *image});
        }
        return plates;
    });
    HarbrixKit::whenDone(drawing, this, [this, gallery](const QList<std::pair<QString, QImage>> &plates) {
        // A gallery that changed meanwhile draws its own plates.
        if (m_gallery != gallery)
            return;
        // Emits the change once per plate inserted, not once per batch.
        for (const auto &[id, image] : plates) {
            m_galleryPlates.insert(id, image);
            emit galleryPlatesChanged();
        }
    });
}

} // namespace Tarvock
