#pragma once

#include "HarbrixKit/models/BoxCatalog.h"
#include "HarbrixKit/text/DiagnosticReport.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include <QAbstractButton>

namespace HarbrixUI {

class AppContext;
class DiagnosticsSheet;

// The settings window's About tab: icon, name, version, the app's lines,
// the maker, support with its report, and the maker's other apps. Laid out
// in settings cards inside the glass shell, as a centred column elsewhere.
// Its cards cast their shadows beyond it: lay it out with cardShadowRoom()
// (addWithRoom) to see them whole.
class AboutSettingsTab final : public QWidget
{
    Q_OBJECT

public:
    using ReportFields = std::function<QList<HarbrixKit::DiagnosticReport::Fact>()>;

    // `privacyLine` none gives the kit's privacy text. The context must
    // outlive the tab.
    AboutSettingsTab(const AppContext &context, const QString &aboutLine, const std::optional<QString> &privacyLine,
                     bool showsOtherApps, ReportFields reportFields, QWidget *parent = nullptr);

    [[nodiscard]] bool isGlass() const { return m_glass; }
    [[nodiscard]] QList<HarbrixKit::BoxCatalog::App> otherApps() const { return m_others; }
    // The report shown in the sheet while it is open.
    [[nodiscard]] std::optional<QString> report() const { return m_report; }
    [[nodiscard]] DiagnosticsSheet *reportSheet() const { return m_sheet; }
    // Null when there is no support address.
    [[nodiscard]] QAbstractButton *reportButton() const { return m_reportButton; }
    // Every text the tab shows now, in order.
    [[nodiscard]] QStringList shownTexts() const;

    // The version line: "Version <version> (<build>)".
    [[nodiscard]] static QString versionText();

signals:
    void otherAppsLoaded();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void rebuild();
    void buildGlass(QWidget *body);
    void buildPlain(QWidget *body);
    void sendReport();
    [[nodiscard]] QString privacyText() const;

    const AppContext &m_context;
    QString m_aboutLine;
    std::optional<QString> m_privacyLine;
    bool m_showsOtherApps;
    ReportFields m_reportFields;
    std::optional<QUrl> m_mail;
    std::optional<QString> m_report;
    QList<HarbrixKit::BoxCatalog::App> m_others;
    int m_loads = 0;
    bool m_glass = false;
    QWidget *m_body = nullptr;
    QPointer<QAbstractButton> m_reportButton;
    QPointer<DiagnosticsSheet> m_sheet;
};

} // namespace HarbrixUI
