#pragma once

#include "shell/PopupButtonGrid.h"
#include "shell/UnansweredRelease.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/shell/QVXViewController.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class QScrollArea;

namespace qv {

class FocusRingTextfield;
class FocusRingTextView;
class FocusRingView;

// The generic popup: a title band, an explanation, an optional one-line field (with an image) or a
// multi-line text view, a second explanation, a scrolling grid of regular buttons and a block of
// static buttons that always shows. Configured before it loads, built once; it never closes
// itself, its buttons' handlers do.
class QVXPopupBasic : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXPopupBasic(QWidget* parent = nullptr);
    ~QVXPopupBasic() override;

    QString screenClass() const override { return QStringLiteral("QVXPopupBasic"); }

    // ---- Configuration, read once when the popup loads ----
    QString titleStr;
    QColor titleColor = Qt::white;
    float titleFontSize = 24;
    QColor topBGColor;
    double topBgHeight = 80;
    double width = 500;
    double popupCornerRadius = 40;
    QColor backgroundColor = Qt::white;
    QString explStr;
    std::optional<AttributedText> explAttrStr;
    int explAlignment = 2; // 0 left, 1 right, 2 centre
    QString expl2Str;
    bool hideTxtField = true;
    bool hideTxtView = true;
    bool optionalTxtField = false;
    QPixmap txtFieldImage;
    QString txtFieldPrefill;
    QString txtFieldPlaceholder;
    // Password echo: what is typed is never shown.
    bool secureTxtField = false;
    qint64 minChar = -1;
    qint64 maxChar = -1;
    QList<QVXPopupButtonDataPtr> btnDatas;
    qint64 nbBtnByLine = 2;
    QList<QVXPopupButtonDataPtr> btnStaticDatas;
    qint64 nbStaticBtnByLine = 2;
    QFont btnFont;
    double btnHeight = 70;
    double btnFirstTop = 0;
    double btnLeading = 10;
    double btnTrailing = 10;
    double btnInterspaceX = 10;
    double btnInterspaceY = 10;
    bool btnIsCommon = false;

    // The transparent one-per-line list of actions shown in popovers.
    void popoverBtnListAspect();

    // For a popup someone waits behind: `release` runs once, queued, after the popup has gone for
    // good without a button pressed (replaced, closed by the window, gone with its screen, never
    // shown). A press is the answer: its handler is what the waiter gets then.
    void setUnansweredHandler(std::function<void()> release) { m_unanswered.set(std::move(release)); }

    const QList<QVXRoundedButton*>& btnArray() const { return m_btnArray; }
    const QList<QVXRoundedButton*>& btnStaticArray() const { return m_btnStaticArray; }
    double viewWithoutBtnH() const { return m_viewWithoutBtnH; }
    // Height of the regular buttons' content and of the area that shows it.
    double documentHeight() const { return m_documentH; }
    double scrollViewH() const { return m_scrollViewH; }
    QScrollArea* scrollView() const { return m_scrollView; }
    FocusRingTextfield* txtField() const { return m_txtField; }
    FocusRingTextView* txtView() const { return m_txtView; }
    QLabel* explLabel() const { return m_explLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QWidget* txtFieldBg() const;
    QWidget* txtViewBg() const;

    // The button Return and the input check act on: last static, else last regular.
    QVXRoundedButton* validationButton() const;
    void checkTextInput();
    void fixWidth();
    void updateHeight();
    void scrollButtonsToTop();

    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

    QSize sizeHint() const override;

protected:
    void initView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVXRoundedButton* makeButton(const QVXPopupButtonDataPtr& data, QWidget* parent);
    void layoutButtons();
    void placeViews();
    void fieldChanged();
    void textViewChanged();
    void runValidationForReturn();
    PopupButtonGrid::Spacing spacing() const;
    // Between a bare title band and what comes first under it.
    double bareBandGap() const;
    double windowHeight() const;
    bool hasExplanation() const;

    QList<QVXRoundedButton*> m_btnArray;
    QList<QVXRoundedButton*> m_btnStaticArray;
    double m_viewWithoutBtnH = 0;
    double m_documentH = 0;
    double m_scrollViewH = 0;
    bool m_observing = false;

    QWidget* m_topBg = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_explLabel = nullptr;
    FocusRingView* m_txtFieldBg = nullptr;
    QLabel* m_txtFieldImageView = nullptr;
    FocusRingTextfield* m_txtField = nullptr;
    FocusRingView* m_txtViewBg = nullptr;
    FocusRingTextView* m_txtView = nullptr;
    QLabel* m_expl2Label = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_documentView = nullptr;
    UnansweredRelease m_unanswered;
};

} // namespace qv
