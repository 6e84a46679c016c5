#pragma once
// Blocking calls from a worker thread into the main thread: the worker waits
// until the main thread has run the call and takes its result. Called from
// the main thread itself, a call runs at once (it never waits on itself).
// After Close() no worker waits any more: pending and later calls return
// their fallback, so the main thread can join the workers safely.
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace nf {

class TSyncCalls : public QObject {
public:
    explicit TSyncCalls(QObject* parent = nullptr) : QObject(parent) {}

    template <class R>
    R Call(std::function<R()> fn, R fallback)
    {
        if (QThread::currentThread() == thread())
            return fn();
        auto state = std::make_shared<State<R>>();
        {
            std::lock_guard lock(m_);
            if (closed_)
                return fallback;
        }
        QMetaObject::invokeMethod(
            this,
            [this, state, fn] {
                {
                    std::lock_guard lock(m_);
                    if (closed_ || state->abandoned)
                        return;
                }
                R r = fn();
                {
                    std::lock_guard lock(m_);
                    state->result = std::move(r);
                    state->done = true;
                }
                cv_.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return state->done || closed_; });
        if (!state->done) {
            state->abandoned = true;
            return fallback;
        }
        return std::move(state->result);
    }

    void Call(std::function<void()> fn)
    {
        Call<bool>([fn] { fn(); return true; }, false);
    }

    void Close()
    {
        {
            std::lock_guard lock(m_);
            closed_ = true;
        }
        cv_.notify_all();
    }

    bool Closed() const
    {
        std::lock_guard lock(m_);
        return closed_;
    }

private:
    template <class R>
    struct State {
        R result{};
        bool done = false;
        bool abandoned = false;
    };
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool closed_ = false;
};

} // namespace nf
