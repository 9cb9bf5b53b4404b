#pragma once
// What the program relies on in the catalogue: the entries its windows and messages show, at their
// numbers, as the catalogue stores them; and the texts it shows that are meant to have no entry,
// so that they reach the missing-text list.

struct EntradaDoPrograma {
    int numero;
    const char* portugues;
    const char* ingles;
    const char* espanhol;
};

inline const EntradaDoPrograma kEntradasDoPrograma[] = {
    {3525, "Configurações", "Settings", "Configuraciones"},
    {5452, "Configurações do Equipamento", "Device Setup", "Configuraciones del equipo"},
    {373, "Comunicação", "Communication", "Comunicación"},
    {1116, "Porta COM", "COM Port", "Puerto COM"},
    {1368, "Tipo", "Kind", "Tipo"},
    {3822, "Concluir", "Finish", "Finalizar"},
    {322, "Cancelar", "Cancel", "Cancelar"},
    {1302, "Serial", "Serial", "Serial"},
    {1744, "Enviar dados", "Send data", "Enviar datos"},
    {554, "Enviar DATA e HORA", "Send DATE and TIME", "Enviar FECHA y HORA"},
    {641, "Fechar", "Close", "Cerrar"},
    {3698, "Coleta", "Collection", "Colecta"},
    {5457, "Receber Dados", "Receiving data", "Recibiendo datos"},
    {5456, "Coletando", "Collecting", "Colectando"},
    {2141, "As configurações foram salvas com êxito", "The settings were saved successfully",
     "Las configuraciones fueron grabadas con éxito"},
    {4714, "Preencha o campo", "Fill the field", "Rellene el campo"},
    {1115, "Porta", "Port", "Puerto"},
    {4966, "corretamente", "correctly", "correctamente"},
    {5845, "Houve um erro na comunicação", "There was an error in the communication",
     "Hubo un error en la comunicación"},
    {2953, "Comunicação concluída com êxito!", "Communication completed successfully!",
     "¡Comunicación finalizada con éxito!"},
};

/// Shown as written in every language and recorded in the missing-text list, for the translators.
inline const char* const kTextosSemEntrada[] = {"IP", "TCP-IP", "Faltou parâmetros"};
