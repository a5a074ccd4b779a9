/*
 * Loads the Firebird client library on first use, hands out its master interface and turns its
 * failures into this component's exceptions. Access goes through ClienteCarregado, whose static
 * pointer keeps library and interface together for the whole process. A failed call is classified
 * by the codes in its status vector and rethrown with the client's own text.
 */
#include "db/ClienteFirebird.h"

#include <ibase.h>

#include <memory>

#include "db/CodificacaoTexto.h"
#include "db/Plataforma.h"

namespace db {

namespace {

using PontoDeEntrada = Firebird::IMaster* (*)();

struct Cliente {
  std::unique_ptr<plataforma::BibliotecaDinamica> biblioteca;
  Firebird::IMaster* master = nullptr;
};

Cliente Carregar() {
  Cliente cliente;
  cliente.biblioteca = plataforma::BibliotecaDinamica::Abrir(plataforma::NomeClienteFirebird());
  void* entrada =
      cliente.biblioteca ? cliente.biblioteca->Simbolo("fb_get_master_interface") : nullptr;
  // A library that cannot be opened and one without the entry point end in the same error.
  if (!entrada)
    throw EClienteFirebirdAusente(
        std::string("Não foi possível carregar a biblioteca cliente do Firebird (") +
        plataforma::NomeClienteFirebird() + "): " + plataforma::ComoInstalarClienteFirebird() +
        ".");
  cliente.master = reinterpret_cast<PontoDeEntrada>(entrada)();
  return cliente;
}

// If Carregar throws, the static stays uninitialised and the next call tries to load again.
const Cliente& ClienteCarregado() {
  // Never unloaded: the client keeps threads and handlers of its own.
  static Cliente* cliente = new Cliente(Carregar());
  return *cliente;
}

}  // namespace

Firebird::IMaster* MasterFirebird() {
  return ClienteCarregado().master;
}

std::filesystem::path CaminhoClienteFirebird() {
  return ClienteCarregado().biblioteca->Caminho();
}

std::string TextoDoErro(const Firebird::FbException& erro) {
  char texto[1024] = {};
  // The last byte is held back, so the zero-filled buffer stays terminated even when the message
  // fills it.
  MasterFirebird()->getUtilInterface()->formatStatus(texto, sizeof texto - 1, erro.getStatus());
  return TextoToUtf8(DecodificarBytes(texto));
}

}  // namespace db

namespace db {

bool ConexaoPerdida(const Firebird::FbException& erro) {
  static const ISC_STATUS kPerdida[] = {isc_network_error,      isc_net_read_err, isc_net_write_err,
                                        isc_lost_db_connection, isc_conn_lost,    isc_shutdown,
                                        isc_att_shutdown};
  const intptr_t* v = erro.getStatus()->getErrors();
  // Entries are (kind, value) pairs, but a counted string takes three slots.
  for (; v && v[0] != isc_arg_end; v += v[0] == isc_arg_cstring ? 3 : 2)
    if (v[0] == isc_arg_gds)
      for (ISC_STATUS codigo : kPerdida)
        if (v[1] == codigo) return true;
  return false;
}

void LancarErroBanco(const Firebird::FbException& erro) {
  // A lost link gets its own type because callers react to it: Conexao::AposFalhaNaEspera then
  // drops the attachment.
  if (ConexaoPerdida(erro)) throw EConexaoPerdida(TextoDoErro(erro));
  throw EBancoDados(TextoDoErro(erro));
}

}  // namespace db
