#pragma once

#include "SiteAppCore/packs/GalleryPack.h"

#include <QWidget>

#include <optional>

namespace Tarvock {

// The line under the gallery grid that describes one starter site: its
// name, its short address and what it is, the last cut to fit. Without an
// entry it stays one line high and blank. Assistive technologies read the
// cells instead.
class GalleryLine final : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryLine(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<SiteAppCore::GalleryPack::Entry> &entry() const { return m_entry; }
    void setEntry(const std::optional<SiteAppCore::GalleryPack::Entry> &entry);

    // The three texts as drawn at the line's width; empty without an entry.
    [[nodiscard]] QStringList texts() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<SiteAppCore::GalleryPack::Entry> m_entry;
};

} // namespace Tarvock
