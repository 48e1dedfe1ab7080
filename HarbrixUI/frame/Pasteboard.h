#pragma once

#include <QString>

namespace HarbrixUI {

// Where copy operations put their text.
class Pasteboard
{
public:
    virtual ~Pasteboard() = default;

    // Replaces whatever the pasteboard held with plain text.
    virtual void setText(const QString &text) = 0;
    [[nodiscard]] virtual QString text() const = 0;
};

// The desktop's clipboard.
class SystemPasteboard final : public Pasteboard
{
public:
    void setText(const QString &text) override;
    [[nodiscard]] QString text() const override;
};

// A pasteboard of this process alone, for tests and previews.
class MemoryPasteboard final : public Pasteboard
{
public:
    void setText(const QString &text) override { m_text = text; }
    [[nodiscard]] QString text() const override { return m_text; }

private:
    QString m_text;
};

} // namespace HarbrixUI
