#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace SiteAppCore {

class Files;
struct MadeApp;

// The made apps that may use the passkey agent: one JSON file of rows, each
// protected by an HMAC-SHA256 under a key only this application holds. Every
// operation reads the file afresh; writes replace it whole. Without a key the
// list has no rows and writes none; only forgetting an app needs no key.
class PasskeyAllowList
{
public:
    // Gives the key, or nothing when the keychain refuses one.
    using KeySource = std::function<std::optional<QByteArray>()>;

    struct Row
    {
        QString bundleId;
        QString cdhash; // lower-case hex
        QString bundle; // path of the app's bundle
        QString home;   // the app's address
        QStringList kept;
        QString mac;    // Base64 HMAC-SHA256 of message()

        // No field holds a unit or record separator, so message() is unambiguous.
        [[nodiscard]] bool isClean() const;
        [[nodiscard]] QByteArray message() const;
        // Whether the origin's host belongs to the app's home site or kept sites.
        [[nodiscard]] bool allows(const QString &origin) const;

        bool operator==(const Row &) const = default;
    };

    PasskeyAllowList(std::shared_ptr<Files> files, QString file, QByteArray key);
    // The key is asked for at first need, once for this list and all its
    // copies, on whichever thread needs it first; the others wait for that
    // answer. A key once given serves every copy from then on.
    PasskeyAllowList(std::shared_ptr<Files> files, QString file, KeySource key);

    // A copy for one request of the user's, such as one Make: it asks for the
    // key again where this list was refused, once for it and its copies.
    [[nodiscard]] PasskeyAllowList forNewRequest() const;

    [[nodiscard]] const std::shared_ptr<Files> &files() const { return m_files; }
    [[nodiscard]] QString file() const { return m_file; }
    [[nodiscard]] std::optional<QByteArray> key() const;

    // The rows whose MAC verifies, in file order; empty when the file is
    // missing or is not an array of complete rows.
    [[nodiscard]] QList<Row> rows() const;
    [[nodiscard]] std::optional<Row> row(const QString &bundleId, const QString &cdhash) const;
    // Whether the file holds a row of that bundle identifier, believed or
    // not. Identifiers stand in the file in the clear, so this needs no key.
    [[nodiscard]] bool names(const QString &bundleId) const;

    // Writers in one process take turns; each write replaces the file
    // atomically and keeps only rows whose bundle still exists. They throw
    // what Files::write throws.
    void put(const Row &row);
    void remove(const QString &bundleId);
    // Rewrites the app's row, when it has one, with its current address and kept sites.
    void refresh(const MadeApp &app);
    // Takes the rows of that bundle identifier out without the key, the
    // other rows left as they stand: for an app whose row no longer fits it.
    void forget(const QString &bundleId);

private:
    [[nodiscard]] QByteArray mac(const Row &row) const;
    [[nodiscard]] bool verifies(const Row &row) const;
    void save(const QList<Row> &rows);
    void putUnlocked(const Row &row);

    struct SharedKey;
    struct Answer;

    std::shared_ptr<Files> m_files;
    QString m_file;
    std::shared_ptr<SharedKey> m_key;
    std::shared_ptr<Answer> m_answer;
};

} // namespace SiteAppCore
