#include "sdk/inicio_suspenso_windows.h"

#include <tlhelp32.h>

namespace {

// How long the system may take to start it; its first words are awaited apart from this.
constexpr int kEsperaPeloInicioMs = 30'000;
// How long an ended process may take to be gone.
constexpr int kEsperaPeloFimMs = 3000;

QString ErroDoSistema(DWORD codigo) { return qt_error_string(int(codigo)); }

// Lets the suspended process `id` run. QProcess keeps the handle of its first thread to itself
// (the creation modifier sees the PROCESS_INFORMATION before CreateProcess fills it, and nothing
// promises that Qt's copy stays where it was), so the thread is found by the process's id in a
// snapshot of the system's threads, documented Win32 on every Windows the program supports. Until
// it runs, a process started suspended has that one thread alone.
bool Retoma(DWORD id, QString* erro) {
    const HANDLE foto = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (foto == INVALID_HANDLE_VALUE) {
        *erro = ErroDoSistema(GetLastError());
        return false;
    }
    bool retomou = false;
    DWORD falha = ERROR_NOT_FOUND;
    THREADENTRY32 fio{};
    fio.dwSize = sizeof fio;
    for (BOOL ha = Thread32First(foto, &fio); ha; ha = Thread32Next(foto, &fio)) {
        if (fio.th32OwnerProcessID == id) {
            const HANDLE linha = OpenThread(THREAD_SUSPEND_RESUME, FALSE, fio.th32ThreadID);
            if (linha != nullptr && ResumeThread(linha) != DWORD(-1)) {
                retomou = true;
            } else {
                falha = GetLastError();
            }
            if (linha != nullptr) CloseHandle(linha);
        }
        fio.dwSize = sizeof fio;
    }
    CloseHandle(foto);
    if (!retomou) *erro = ErroDoSistema(falha);
    return retomou;
}

}  // namespace

// Windows starts a process running. Handed to the job only after CreateProcess returned, it could
// run before the job held it, and the program killed in that moment would leave it behind for
// good. Windows 10 can name the job in the start's attributes (PROC_THREAD_ATTRIBUTE_JOB_LIST),
// Windows 7 and 8 cannot; starting it suspended works on all. QProcess still starts it: it owns
// the pipes and their overlapped reads, which the bridge's deadlines need.
bool IniciaSuspenso(QProcess& processo, const QString& programa, const QStringList& argumentos,
                    const PoeNoTrabalho& poeNoTrabalho, QString* erro) {
    processo.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* criacao) { criacao->flags |= CREATE_SUSPENDED; });
    processo.start(programa, argumentos);
    if (!processo.waitForStarted(kEsperaPeloInicioMs)) {
        *erro = processo.errorString();
        return false;
    }
    const DWORD id = DWORD(processo.processId());
    bool guardado = false;
    if (const HANDLE alvo = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, id)) {
        guardado = poeNoTrabalho(alvo, erro);
        CloseHandle(alvo);
    } else {
        *erro = ErroDoSistema(GetLastError());
    }
    if (guardado && Retoma(id, erro)) return true;
    // It has not run: ending it now leaves nothing of it behind.
    processo.kill();
    processo.waitForFinished(kEsperaPeloFimMs);
    return false;
}
