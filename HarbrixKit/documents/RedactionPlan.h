#pragma once

#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace HarbrixKit {

// What a redaction tool will black out before it does: boxes drawn on pages
// and search terms whose occurrences go. Terms are matched ignoring case,
// diacritics and character width.
class RedactionPlan
{
public:
    struct Mark
    {
        qint64 page = 0; // as the calling tool numbers its pages
        QRectF box;      // in the tool's page coordinates, exactly as passed

        // Boxes are equal when they cover the same area, whichever corner
        // their origin names.
        bool operator==(const Mark &other) const;
    };

    [[nodiscard]] const QList<Mark> &marks() const { return m_marks; }
    [[nodiscard]] const QStringList &terms() const { return m_terms; }
    [[nodiscard]] bool isEmpty() const { return m_marks.isEmpty() && m_terms.isEmpty(); }

    // Ignores a box narrower or lower than 1 (either sign), or not a number.
    void add(qint64 page, const QRectF &box);
    void remove(qsizetype index);
    void removeAll();
    // Adds the trimmed term unless it is empty or folds like one held.
    void add(const QString &term);
    // Removes the terms equal to this one, neither trimmed nor folded.
    void remove(const QString &term);

    [[nodiscard]] static QString fold(const QString &text);

    // The distinct pages that carry marks, ascending.
    [[nodiscard]] QList<qint64> rebuiltPages() const;
    [[nodiscard]] QList<QRectF> boxes(qint64 page) const;
    // Whether the text holds any term; a term that folds to nothing is in none.
    [[nodiscard]] bool matches(const QString &text) const;
    [[nodiscard]] bool keepsOutlineEntry(const QString &title) const;
    // The entries whose value holds no term; keys are not looked at.
    [[nodiscard]] QMap<QString, QString> clearing(const QMap<QString, QString> &entries) const;

    // Terms compare as the same text in any normalisation form.
    bool operator==(const RedactionPlan &other) const;

private:
    QList<Mark> m_marks;
    QStringList m_terms;
};

} // namespace HarbrixKit
