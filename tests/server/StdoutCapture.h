#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <unistd.h>

namespace qv::test {

// Captures what the process writes to stdout (where the log goes) for its lifetime. Keep the scope
// small: test failures reported inside it land in the capture too.
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        m_file = std::tmpfile();
        if (m_file)
            ::dup2(::fileno(m_file), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Stops capturing and gives everything written so far.
    QString finish() {
        restore();
        return m_text;
    }

private:
    void restore() {
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        if (m_file) {
            std::rewind(m_file);
            QByteArray bytes;
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
                bytes.append(buffer, qsizetype(n));
            m_text = QString::fromUtf8(bytes);
            std::fclose(m_file);
            m_file = nullptr;
        }
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    int m_saved = -1;
    std::FILE* m_file = nullptr;
    QString m_text;
};

} // namespace qv::test
