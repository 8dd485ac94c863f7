/*
 * Attaches numbers to views as dynamic properties, orders sibling views by those numbers, and
 * manages text field placeholders. The comparisons read the properties back through the public
 * getters, and sortSubviews turns their answers into stacking order. The centred placeholder is a
 * label inside the field, found again by its object name, so no pointer to it is stored.
 */
#include "ui/kit/ViewUtils.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace qv {

namespace {

// Dynamic properties: they go with their view, so no table keeps views alive.
constexpr const char* kViewDatasProperty = "qvViewDatasID";
constexpr const char* kTagProperty = "qvTag";
const QString kCentredPlaceholderName = QStringLiteral("qvCentredPlaceholder");

// Drawn over the field while it is empty; clicks go through to the field.
class CentredPlaceholder : public QLabel {
public:
    // As a child of the field, the label is destroyed with it, so m_field stays valid for as long
    // as events and signals arrive.
    explicit CentredPlaceholder(QLineEdit* field)
        : QLabel(field)
        , m_field(field) {
        setObjectName(kCentredPlaceholderName);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, QVColors::textPlaceholder());
        setPalette(p);
        // The filter reports size and font changes, and the signal below reports text changes;
        // together they cover what follow() reads.
        field->installEventFilter(this);
        QObject::connect(field, &QLineEdit::textChanged, this, [this] { follow(); });
        // Neither source has fired yet, so the first font, place and visibility are set here.
        follow();
    }

    void follow() {
        setFont(m_field->font());
        setGeometry(m_field->rect());
        setVisible(m_field->text().isEmpty());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_field && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
            follow();
        // The event is only observed; the base class returns false and the field still handles it.
        return QLabel::eventFilter(watched, event);
    }

private:
    QLineEdit* m_field;
};

qint64 viewDatasKey(const QObject* view) {
    return ViewUtils::viewDatas(view).ID();
}

qint64 tagKey(const QObject* view) {
    return ViewUtils::tag(view);
}

// Keys 3 and 5 give -1, 5 and 3 give 1, and 5 and 5 give -1. As equal keys give -1 both ways
// round, this cannot serve directly as a sort's "less than".
int compareKeys(qint64 a, qint64 b) {
    return b < a ? 1 : -1;
}

} // namespace

ViewDatas ViewUtils::viewDatas(const QObject* view) {
    if (!view)
        return ViewDatas();
    const QVariant id = view->property(kViewDatasProperty);
    return ViewDatas(id.isValid() ? id.toLongLong() : 0);
}

void ViewUtils::setViewDatas(QObject* view, const ViewDatas& datas) {
    if (view)
        view->setProperty(kViewDatasProperty, datas.ID());
}

int ViewUtils::tag(const QObject* view) {
    // A property never set is an invalid QVariant, which toInt() reads as 0.
    return view ? view->property(kTagProperty).toInt() : 0;
}

void ViewUtils::setTag(QObject* view, int tag) {
    if (view)
        view->setProperty(kTagProperty, tag);
}

int ViewUtils::compareViewsByViewDatasID(const QObject* a, const QObject* b) {
    return compareKeys(viewDatasKey(a), viewDatasKey(b));
}

int ViewUtils::compareViewsByTag(const QObject* a, const QObject* b) {
    return compareKeys(tagKey(a), tagKey(b));
}

void ViewUtils::sortSubviews(QWidget* parent, int (*compare)(const QObject*, const QObject*)) {
    if (!parent || !compare)
        return;
    // Children are listed bottom to top.
    QList<QWidget*> views;
    // Gathered in a list of its own because raise() reorders the parent's children. Layouts and
    // other non-widgets are skipped, as are child windows, which do not stack among the siblings.
    for (QObject* child : parent->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            views.append(w);
    // The comparison never answers "equal": b goes before a only when it says a > b.
    std::stable_sort(views.begin(), views.end(),
                     [compare](const QWidget* a, const QWidget* b) { return compare(b, a) > 0; });
    // Each raise goes above the ones before, so the last and highest key ends on top.
    for (QWidget* w : views)
        w->raise();
}

void ViewUtils::setPaletteColor(QWidget* view, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = view->palette();
    palette.setColor(role, color);
    view->setPalette(palette);
}

void ViewUtils::bringToFront(QWidget* view) {
    // Without a parent, raise() would act on the whole window among other windows.
    if (view && view->parentWidget())
        view->raise();
}

QPixmap ViewUtils::tinted(const QPixmap& image, const QColor& color) {
    return QVXHelper::ipMaskedImage(image, color);
}

std::optional<QString> ViewUtils::placeholder(const QLineEdit* field) {
    // An empty placeholder counts as none, so setting "" reads back as no value. The centred one
    // below differs: it gives back an empty text as long as its label exists.
    if (!field || field->placeholderText().isEmpty())
        return std::nullopt;
    return field->placeholderText();
}

void ViewUtils::setPlaceholder(QLineEdit* field, const std::optional<QString>& text) {
    if (field)
        field->setPlaceholderText(text.value_or(QString()));
}

std::optional<QString> ViewUtils::centereredplaceholder(const QLineEdit* field) {
    const auto* label =
        field ? field->findChild<QLabel*>(kCentredPlaceholderName, Qt::FindDirectChildrenOnly) : nullptr;
    if (!label)
        return std::nullopt;
    return label->text();
}

void ViewUtils::setCentereredplaceholder(QLineEdit* field, const std::optional<QString>& text) {
    if (!field)
        return;
    auto* label = field->findChild<QLabel*>(kCentredPlaceholderName, Qt::FindDirectChildrenOnly);
    if (!text) {
        // Deleting null is harmless, and deleting the label also removes its event filter and
        // connection.
        delete label;
        return;
    }
    // An existing label is reused, so a field has at most one and a second call only changes its
    // text.
    if (!label)
        label = new CentredPlaceholder(field);
    label->setText(*text);
}

} // namespace qv
