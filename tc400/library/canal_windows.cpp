#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "canal.h"

namespace tc400 {

namespace {

// Milliseconds left before `prazo`, rounded up so that a wait never ends early; 0 when past.
DWORD MilissegundosAte(Prazo prazo) {
    const auto resta = prazo - std::chrono::steady_clock::now();
    if (resta <= std::chrono::steady_clock::duration::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(resta).count();
    return ms > 60'000'000 ? 60'000'000 : DWORD(ms);
}

// Winsock is started once and left running: the library's links may live until the process ends.
bool WinsockPronto() {
    static const bool pronto = [] {
        WSADATA dados;
        return ::WSAStartup(MAKEWORD(2, 2), &dados) == 0;
    }();
    return pronto;
}

enum class Espera { Leitura, Escrita };

// Waits until `s` can be read or written, or `prazo` passes. False on timeout or error; a failed
// connect shows as an exception, which wakes the wait too.
bool EsperaPronto(SOCKET s, Espera espera, Prazo prazo) {
    fd_set prontos;
    fd_set excecoes;
    FD_ZERO(&prontos);
    FD_ZERO(&excecoes);
    FD_SET(s, &prontos);
    FD_SET(s, &excecoes);
    const DWORD ms = MilissegundosAte(prazo);
    timeval limite{long(ms / 1000), long(ms % 1000) * 1000};
    const int r = ::select(0, espera == Espera::Leitura ? &prontos : nullptr,
                           espera == Espera::Escrita ? &prontos : nullptr, &excecoes, &limite);
    return r > 0 && FD_ISSET(s, &prontos);
}

class CanalTcp final : public Canal {
public:
    explicit CanalTcp(SOCKET s) : s_(s) {}
    ~CanalTcp() override { ::closesocket(s_); }

    long Le(std::uint8_t* destino, std::size_t maximo, Prazo prazo) override {
        const int pedido = int(std::min<std::size_t>(maximo, 1 << 30));
        for (;;) {
            const int n = ::recv(s_, reinterpret_cast<char*>(destino), pedido, 0);
            if (n > 0) return n;
            if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK) {
                if (!EsperaPronto(s_, Espera::Leitura, prazo)) return 0;
                continue;
            }
            return -1;
        }
    }

    bool Escreve(std::span<const std::uint8_t> bytes, Prazo prazo) override {
        while (!bytes.empty()) {
            const int pedido = int(std::min<std::size_t>(bytes.size(), 1 << 30));
            const int n = ::send(s_, reinterpret_cast<const char*>(bytes.data()), pedido, 0);
            if (n > 0) {
                bytes = bytes.subspan(std::size_t(n));
            } else if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK) {
                if (!EsperaPronto(s_, Espera::Escrita, prazo)) return false;
            } else {
                return false;
            }
        }
        return true;
    }

private:
    SOCKET s_;
};

class CanalSerial final : public Canal {
public:
    explicit CanalSerial(HANDLE porta) : porta_(porta) {}
    ~CanalSerial() override { ::CloseHandle(porta_); }

    long Le(std::uint8_t* destino, std::size_t maximo, Prazo prazo) override {
        // Back as soon as a byte is there, or when the time is up with none.
        const DWORD ms = MilissegundosAte(prazo);
        COMMTIMEOUTS tempos{MAXDWORD, ms > 0 ? MAXDWORD : 0, ms, 0, 0};
        if (!::SetCommTimeouts(porta_, &tempos)) return -1;
        DWORD n = 0;
        const DWORD pedido = DWORD(std::min<std::size_t>(maximo, 1 << 30));
        if (!::ReadFile(porta_, destino, pedido, &n, nullptr)) return -1;
        return long(n);
    }

    bool Escreve(std::span<const std::uint8_t> bytes, Prazo prazo) override {
        while (!bytes.empty()) {
            const DWORD ms = MilissegundosAte(prazo);
            if (ms == 0) return false;
            COMMTIMEOUTS tempos{MAXDWORD, 0, 0, 0, ms};
            DWORD n = 0;
            const DWORD pedido = DWORD(std::min<std::size_t>(bytes.size(), 1 << 30));
            if (!::SetCommTimeouts(porta_, &tempos) ||
                !::WriteFile(porta_, bytes.data(), pedido, &n, nullptr)) {
                return false;
            }
            bytes = bytes.subspan(n);
        }
        return true;
    }

private:
    HANDLE porta_;
};

}  // namespace

std::unique_ptr<Canal> Canal::AbreTcp(const char* endereco, std::uint16_t porta, Prazo prazo) {
    if (!WinsockPronto()) return nullptr;
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    // Numeric only: a name lookup could block for longer than any deadline we promise.
    dica.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* lista = nullptr;
    const std::string servico = std::to_string(porta);
    if (::getaddrinfo(endereco, servico.c_str(), &dica, &lista) != 0 || lista == nullptr) {
        return nullptr;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guarda(lista, &::freeaddrinfo);
    const SOCKET s = ::socket(lista->ai_family, lista->ai_socktype, lista->ai_protocol);
    if (s == INVALID_SOCKET) return nullptr;
    auto canal = std::make_unique<CanalTcp>(s);
    u_long naoBloqueia = 1;
    if (::ioctlsocket(s, FIONBIO, &naoBloqueia) != 0) return nullptr;
    if (::connect(s, lista->ai_addr, int(lista->ai_addrlen)) != 0) {
        if (::WSAGetLastError() != WSAEWOULDBLOCK) return nullptr;
        if (!EsperaPronto(s, Espera::Escrita, prazo)) return nullptr;
        int erro = 0;
        int tamanho = sizeof erro;
        if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&erro), &tamanho) != 0 ||
            erro != 0) {
            return nullptr;
        }
    }
    // Requests are small and each one is awaited: send them at once.
    const BOOL sim = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&sim), sizeof sim);
    return canal;
}

std::unique_ptr<Canal> Canal::AbreSerial(const std::string& dispositivo) {
    const HANDLE porta = ::CreateFileA(dispositivo.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (porta == INVALID_HANDLE_VALUE) return nullptr;
    auto canal = std::make_unique<CanalSerial>(porta);
    DCB modo{};
    modo.DCBlength = sizeof modo;
    // A file or a device that is no serial port has no state to set.
    if (!::GetCommState(porta, &modo)) return nullptr;
    modo.BaudRate = CBR_115200;
    modo.ByteSize = 8;
    modo.Parity = NOPARITY;
    modo.StopBits = ONESTOPBIT;
    modo.fBinary = TRUE;
    modo.fParity = FALSE;
    modo.fOutxCtsFlow = FALSE;
    modo.fOutxDsrFlow = FALSE;
    modo.fDtrControl = DTR_CONTROL_ENABLE;
    modo.fRtsControl = RTS_CONTROL_ENABLE;
    modo.fDsrSensitivity = FALSE;
    modo.fOutX = FALSE;
    modo.fInX = FALSE;
    modo.fNull = FALSE;
    modo.fAbortOnError = FALSE;
    if (!::SetCommState(porta, &modo)) return nullptr;
    // Bytes left over from an earlier link would be taken for the start of an answer.
    ::PurgeComm(porta, PURGE_RXCLEAR | PURGE_TXCLEAR);
    return canal;
}

std::string Canal::DispositivoPadrao(std::int32_t porta) {
    // The device namespace reaches COM10 and above too.
    return "\\\\.\\COM" + std::to_string(porta);
}

}  // namespace tc400
