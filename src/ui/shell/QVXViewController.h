#pragma once

#include "ui/kit/QVXRoundedButton.h"
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <any>
#include <optional>

class QLayout;

namespace qv {

// Base of every screen and popup: builds its views once, carries the title a panel stack shows,
// an optional "?" help button and the appearance notices the window controller sends. Every
// notification subscription made with the screen as context is dropped when it is destroyed.
class QVXViewController : public QWidget {
    Q_OBJECT
public:
    explicit QVXViewController(QWidget* parent = nullptr);
    ~QVXViewController() override;

    // The class name used wherever a screen's kind is tested ("QVXSignInViewController").
    virtual QString screenClass() const;

    // The typed set-up the screen was made from (ScreenFactory), or null.
    template <typename Setup> const Setup* screenSetup() const {
        return std::any_cast<Setup>(&m_screenSetup);
    }
    void setScreenSetup(std::any setup) { m_screenSetup = std::move(setup); }

    // Builds the views on first need; initView runs exactly once.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }

    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}

    // The card-table felt a board-centred popup is centred on; none for most screens.
    virtual QWidget* boardView() const { return nullptr; }

    // What the screen shows changed in a popup over it (a profile field, an account); reload asks
    // the server again. Nothing by default.
    virtual void showChangedData(bool /*reload*/) {}
    // The screen was given another set-up of its own type while shown (ScreenFactory::refill) and
    // shows what it says. Nothing by default.
    virtual void screenSetupChanged() {}
    // The screen reads again by itself what it could not while the server was away; else it is
    // shown again once the server is back.
    virtual bool readsAgainWhenServerBack() const { return false; }
    // Leaving now would lose the user's changes; keepNoChanges lets them go.
    virtual bool holdsUnsavedChanges() const { return false; }
    virtual void keepNoChanges() {}

    void addHelpButton(const QString& anchor, const std::optional<QColor>& color = std::nullopt);
    void removeHelpButton();
    QVXRoundedButton* helpButton() const { return m_helpButton; }
    QString helpAnchor() const { return m_helpAnchor; }
    void onHelp();

    QWidget* navigationController() const { return m_navigationController; }
    void setNavigationController(QWidget* controller) { m_navigationController = controller; }
    QString titleString() const { return m_titleString; }
    void setTitleString(const QString& title) { m_titleString = title; }

    // The popup look: a painted background with rounded corners, absent until given.
    bool hasLayer() const { return m_layerColor.has_value(); }
    QColor layerColor() const { return m_layerColor.value_or(QColor()); }
    void setLayerColor(const QColor& color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    QSize sizeHint() const override;

protected:
    virtual void initView() {}
    // The main screen's back button where it lies over this screen's top left corner, else null.
    const QWidget* mainBackButton() const;
    // Sets the top margin of `layout`, whose first row is `title`, so that the title stands on the
    // main back button's line instead of above it; nothing without that button.
    void keepOnBackButtonLine(const QWidget* title, QLayout* layout);
    // The help button's distance from the top; a few pixels unless the screen lines it up.
    void setHelpButtonTop(int top);
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeHelpButton();

    bool m_viewLoaded = false;
    QString m_helpAnchor;
    QPointer<QVXRoundedButton> m_helpButton;
    int m_helpTop = -1;
    QPointer<QWidget> m_navigationController;
    QString m_titleString;
    std::optional<QColor> m_layerColor;
    double m_cornerRadius = 0;
    std::any m_screenSetup;
};

} // namespace qv
