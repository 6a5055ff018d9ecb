#include "updater/SetupHash.h"

#include <sodium.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>

namespace {

// Large enough that handing a batch over costs nothing beside hashing it.
constexpr qsizetype kBatchBytes = 256 * 1024;

}  // namespace

// Batches of the download are hashed on a thread of their own, so that hashing overlaps the
// transfer instead of adding to it.
struct SetupHash::State {
    State() {
        // Chooses the fastest implementation; should it fail, the portable one hashes alike.
        [[maybe_unused]] const int chosen = sodium_init();
        crypto_generichash_blake2b_init(&hash, nullptr, 0, crypto_generichash_blake2b_BYTES_MAX);
        try {
            worker.emplace([this](const std::stop_token& stop) { hashBatches(stop); });
        } catch (const std::system_error&) {
            // Without a thread to spare, batches are hashed where they are handed over.
        }
    }

    void update(const QByteArray& bytes) {
        crypto_generichash_blake2b_update(
            &hash, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    }

    void handOver() {
        QByteArray batch = std::exchange(pending, QByteArray());
        ++handedOver;
        if (!worker) {
            update(batch);
            ++hashed;
            return;
        }
        const std::lock_guard lock(mutex);
        queue.push_back(std::move(batch));
        changed.notify_all();
    }

    void hashBatches(const std::stop_token& stop) {
        std::unique_lock lock(mutex);
        while (changed.wait(lock, stop, [this] { return !queue.empty(); })) {
            const QByteArray batch = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            update(batch);
            lock.lock();
            ++hashed;
            changed.notify_all();
        }
    }

    // Waits until every batch handed over is hashed.
    void drain() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return hashed == handedOver; });
    }

    crypto_generichash_blake2b_state hash;
    QByteArray pending;
    qsizetype handedOver = 0;
    std::mutex mutex;
    std::condition_variable_any changed;
    std::deque<QByteArray> queue;
    qsizetype hashed = 0;
    std::optional<std::jthread> worker;  // last: starts once the members above exist
};

SetupHash::SetupHash() : m_state(std::make_unique<State>()) {}

SetupHash::~SetupHash() = default;

void SetupHash::add(QByteArrayView bytes) {
    m_state->pending.append(bytes);
    if (m_state->pending.size() >= kBatchBytes) m_state->handOver();
}

QByteArray SetupHash::finish() {
    if (!m_state->pending.isEmpty()) m_state->handOver();
    m_state->drain();
    QByteArray result(crypto_generichash_blake2b_BYTES_MAX, '\0');
    crypto_generichash_blake2b_final(
        &m_state->hash, reinterpret_cast<unsigned char*>(result.data()), result.size());
    return result;
}
