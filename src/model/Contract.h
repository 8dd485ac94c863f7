#pragma once

#include <QString>

namespace qv {

// The final contract of a deal: level value 0..6, strain 0..4 in call order (5 with value 7 for a
// passed-out deal), doubling state 0/1/2 and declarer seat; -1 where unset.
class Contract {
public:
    Contract() = default; // the empty contract
    Contract(qint64 value, qint64 color, qint64 contreSurcontre, qint64 declarant);

    // Server contract text ("4S", "3NX", "2HX1", "6CXX", "PA"); the declarer is given.
    static Contract fromContract(const QString& text, qint64 declarant);
    // End-of-auction text with declarer ("4S-N", "3NX1-E").
    static Contract fromWebContract(const QString& text);

    qint64 requiredTrickNumber() const;
    bool isPass() const { return m_color == 5 && m_value == 7; }
    bool isValid() const { return !(m_color == -1 && m_value == -1); }

    QString toServerString() const;           // "3NX1"
    QString toServerStringWithPlayer() const; // "3NX1-E"
    QString toPBN() const;                    // "3NTX"
    QString toShortString() const;            // "3SAX"

    qint64 color() const { return m_color; }
    qint64 value() const { return m_value; }
    qint64 contreSurcontre() const { return m_contreSurcontre; }
    void setContreSurcontre(qint64 state) { m_contreSurcontre = state; }
    qint64 declarant() const { return m_declarant; }
    void setDeclarant(qint64 declarant) { m_declarant = declarant; }

private:
    qint64 m_color = -1;
    qint64 m_value = -1;
    qint64 m_contreSurcontre = -1;
    qint64 m_declarant = -1;
};

} // namespace qv
