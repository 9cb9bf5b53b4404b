#pragma once
// A terminal that plays a script: it listens on a free local port, accepts one link, and answers
// the k-th request frame it reads with the k-th piece of bytes of its script, however wrong
// those are. Past the script it stays silent with the link open.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace teste {

class TerminalRoteirizado {
public:
    explicit TerminalRoteirizado(std::vector<std::vector<std::uint8_t>> roteiro);
    ~TerminalRoteirizado();

    int Porta() const { return porta_; }
    /// Request frames read so far.
    int Pedidos() const { return pedidos_; }

private:
    void Serve();

    std::vector<std::vector<std::uint8_t>> roteiro_;
    int escuta_ = -1;
    int porta_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<int> pedidos_{0};
    std::thread servidor_;
};

}  // namespace teste
