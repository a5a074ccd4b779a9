#include "run/Apuracao.h"

#include "run/TextosApuracao.h"

namespace run {

ENenhumArquivoXml::ENenhumArquivoXml()
    : Exception(std::string("Não foi encontrado nenhum arquivo xml!!!")) {}

TTipoApuracao EscolherTipo(bool nfceMarcado, int itemTipoXML) {
  if (nfceMarcado) return taNFe;
  return itemTipoXML == 0 ? taCFeVenda : taCFeCancelamento;
}

TApuracao::TApuracao(TTabelaXML& tabela, TLeitoresDocumento leitores, db::ConsultaTotal& consulta)
    : tabela_(tabela), leitores_(leitores), consulta_(consulta) {}

TLeitorDocumento& TApuracao::Leitor(TTipoApuracao tipo) const {
  switch (tipo) {
    case taNFe:
      return leitores_.NFe;
    case taCFeVenda:
      return leitores_.CFeVenda;
    default:
      return leitores_.CFeCancelamento;
  }
}

TResultadoApuracao TApuracao::Executar(const TListaArquivos& lista, TTipoApuracao tipo,
                                       TObservadorApuracao* observador,
                                       TTratamentoFalha tratamento) {
  if (lista.Nomes.empty()) throw ENenhumArquivoXml();
  tabela_.Esvaziar();
  TLeitorDocumento& leitor = Leitor(tipo);
  TResultadoApuracao resultado;
  resultado.TotalArquivos = lista.Nomes.size();
  if (observador) observador->Iniciada(resultado.TotalArquivos);
  std::filesystem::path atual;  // none while the lookup prepares
  try {
    naConsulta_ = true;
    consulta_.IniciarApuracao();
    naConsulta_ = false;
    for (std::size_t i = 0; i < lista.Nomes.size(); ++i) {
      atual = lista.Nomes[i];
      if (observador) observador->ArquivoSelecionado(i);
      try {
        ProcessarArquivo(lista, i, leitor, resultado.ValorTotal);
      } catch (const std::exception& e) {
        if (tratamento != tfContinuar || naConsulta_) throw;
        RegistrarErro(atual, Utf8ToTexto(e.what()));
        ++resultado.ArquivosComErro;
      }
      if (observador) observador->ArquivoConcluido(i);
    }
  } catch (const std::exception& e) {
    if (tratamento == tfPropagar) throw;
    resultado.Falha =
        TFalhaApuracao{atual, Utf8ToTexto(e.what()), naConsulta_, std::current_exception()};
  }
  return resultado;
}

namespace {
// An overflowing sum would silently wrap: it stops the run instead.
Currency SomaVerificada(Currency soma, Currency valor) {
  std::int64_t r;
  if (__builtin_add_overflow(soma.Raw(), valor.Raw(), &r))
    throw EConvertError(std::string("Valor Total fora do intervalo de Currency"));
  return Currency::FromRaw(r);
}
}  // namespace

// One file, steps of a row: load, append, fill, look up, compare, post, add.
void TApuracao::ProcessarArquivo(const TListaArquivos& lista, std::size_t posicao,
                                 TLeitorDocumento& leitor, Currency& soma) {
  naConsulta_ = false;
  leitor.Carregar(lista.CaminhoCompleto(posicao));
  tabela_.Append();
  tabela_.DefinirArquivo(lista.Nomes[posicao]);
  TCamposDocumento campos = leitor.Campos();
  tabela_.DefinirNumeroNota(campos.NumeroNota);
  tabela_.DefinirSerieNota(campos.SerieNota);
  tabela_.DefinirChave(campos.Chave);
  tabela_.DefinirValor(campos.Valor);
  // The key as stored (cut to the field's size), or the cancelled sale's.
  Texto consulta =
      ExtraiNumero(campos.ChaveCancelada ? *campos.ChaveCancelada : tabela_.Registro().Chave);
  Currency valor = tabela_.Registro().Valor;
  naConsulta_ = true;
  db::Conferencia conferencia = consulta_.Conferir(consulta, valor);
  naConsulta_ = false;
  tabela_.DefinirValorBanco(conferencia.Lancado);
  tabela_.DefinirConsistente(conferencia.Confere ? u"SIM" : u"NÃO");
  Currency novaSoma = SomaVerificada(soma, valor);
  tabela_.Post();
  soma = novaSoma;
}

void TApuracao::RegistrarErro(const std::filesystem::path& nome, TextoView mensagem) {
  if (tabela_.Inserindo()) tabela_.Delete();
  tabela_.Append();
  tabela_.DefinirArquivo(nome);
  tabela_.DefinirErro(mensagem);
  tabela_.Post();
}

}  // namespace run
