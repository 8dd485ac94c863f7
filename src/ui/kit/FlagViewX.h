#pragma once

#include <QPixmap>
#include <QWidget>

namespace qv {

// The flag of a two-letter country code, stretched into the 10:7 proportion of a flag.
class FlagViewX : public QWidget {
    Q_OBJECT
public:
    explicit FlagViewX(QWidget* parent = nullptr);

    void setFlag(const QString& code);
    // The flag name shown: the code after the alias step, or "00" without a picture of its own.
    QString shownName() const { return m_shownName; }
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);
    bool border() const { return m_border; }
    void setBorder(bool on);

    // The code a flag is drawn for: the code itself, or the country whose flag stands for it.
    static QString aliasForCountry(const QString& code);
    // The flag name of a code: its alias, or "00" when no flag has that name.
    static QString imageNameForCountry(const QString& code);
    static QPixmap imageForCountry(const QString& code);
    // Flags are named apart from the other pictures, so that a code such as "XX" never finds one.
    static QString registryName(const QString& flagName);
    // Full width, 0.7 of it high, centred vertically.
    static QRectF flagRect(const QSizeF& size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_shownName;
    QPixmap m_image;
    bool m_drawnByName = false; // the image is the named flag, not one given with setImage()
    bool m_border = false;
};

} // namespace qv
