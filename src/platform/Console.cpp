#include "platform/Console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <ios>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// stdout's descriptor is turned into the writing end of a pipe; a thread
// reads the other end, hands every byte on to the descriptor stdout had
// before and cuts the bytes into lines.
class ConsoleCopy {
public:
    static ConsoleCopy& Instance()
    {
        static ConsoleCopy copy;
        return copy;
    }

    bool Start()
    {
        if (m_bStarted)
            return true;
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        std::fflush(stdout);
        m_nTerminal = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        if (m_nTerminal < 0 || dup2(ends[1], STDOUT_FILENO) < 0) {
            Close(m_nTerminal);
            Close(ends[0]);
            Close(ends[1]);
            return false;
        }
        Close(ends[1]);
        m_nRead = ends[0];
        m_bEnded = false;
        try {
            m_Thread = std::thread([this] { Copy(); });
        } catch (...) {
            dup2(m_nTerminal, STDOUT_FILENO);
            Close(m_nTerminal);
            Close(m_nRead);
            return false;
        }
        m_bStarted = true;
        static const bool registered = std::atexit([] { Instance().Stop(); }) == 0;
        (void)registered;
        return true;
    }

    // The thread ends when the pipe has no writer left: stdout's descriptor
    // goes back to the terminal first. Should something still hold a copy
    // of the writing end, the thread is left to itself rather than waited
    // for without end.
    void Stop()
    {
        if (!m_bStarted)
            return;
        std::fflush(stdout);
        dup2(m_nTerminal, STDOUT_FILENO);
        m_bStarted = false;
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (!m_Ended.wait_for(lock, std::chrono::seconds(2), [this] { return m_bEnded; })) {
            m_Thread.detach();
            return;
        }
        lock.unlock();
        m_Thread.join();
        Close(m_nRead);
        Close(m_nTerminal);
    }

    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return std::vector<std::string>(m_Lines.begin(), m_Lines.end());
    }

    int AddListener(std::function<void(const std::string&)> listener, bool keptLines)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (keptLines) {
            for (const std::string& line : m_Lines)
                listener(line);
        }
        m_Listeners[++m_nLastListener] = std::move(listener);
        return m_nLastListener;
    }

    void RemoveListener(int id)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Listeners.erase(id);
    }

private:
    static void Close(int& fd)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

    void Copy()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(m_nRead, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            PassOn(buffer, static_cast<size_t>(n));
            Split(buffer, static_cast<size_t>(n));
        }
        if (!m_Partial.empty())
            Keep(std::move(m_Partial));
        m_Partial.clear();
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bEnded = true;
        m_Ended.notify_all();
    }

    void PassOn(const char* bytes, size_t n)
    {
        while (n > 0) {
            const ssize_t written = write(m_nTerminal, bytes, n);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;  // nobody reads the terminal: the lines are still kept
            bytes += written;
            n -= static_cast<size_t>(written);
        }
    }

    void Split(const char* bytes, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            if (bytes[i] != '\n') {
                m_Partial += bytes[i];
                continue;
            }
            if (!m_Partial.empty() && m_Partial.back() == '\r')
                m_Partial.pop_back();
            Keep(std::move(m_Partial));
            m_Partial.clear();
        }
    }

    void Keep(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (auto& [id, listener] : m_Listeners)
            listener(line);
        m_Lines.push_back(std::move(line));
        if (m_Lines.size() > static_cast<size_t>(kConsoleLines))
            m_Lines.pop_front();
    }

    bool m_bStarted = false;
    int m_nRead = -1;
    int m_nTerminal = -1;
    std::thread m_Thread;
    std::string m_Partial;  // the copying thread's only
    std::mutex m_Mutex;     // guards the lines, the listeners and m_bEnded
    std::condition_variable m_Ended;
    bool m_bEnded = false;
    std::deque<std::string> m_Lines;
    std::map<int, std::function<void(const std::string&)>> m_Listeners;
    int m_nLastListener = 0;
};

}  // namespace

void SetUpConsole()
{
    std::fflush(stdout);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    // Stream output and printf output interleave in the order written.
    std::ios::sync_with_stdio(true);
    UseCNumericLocale();
    ConsoleCopy::Instance().Start();
}

std::vector<std::string> ConsoleLines() { return ConsoleCopy::Instance().Lines(); }

int AddConsoleListener(std::function<void(const std::string&)> listener, bool keptLines)
{
    return ConsoleCopy::Instance().AddListener(std::move(listener), keptLines);
}

void RemoveConsoleListener(int id) { ConsoleCopy::Instance().RemoveListener(id); }

void CloseConsole() { ConsoleCopy::Instance().Stop(); }

void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace platform
