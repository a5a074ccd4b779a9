#include "run/Apuracao.h"

#include <algorithm>

#include "run/LeituraParalela.h"
#include "run/TextosApuracao.h"
#include "xml/ChaveAcesso.h"

namespace run {

ENenhumArquivoXml::ENenhumArquivoXml()
    : Exception(std::string("Não foi encontrado nenhum arquivo xml!!!")) {}

TTipoApuracao EscolherTipo(bool nfceMarcado, int itemTipoXML) {
  if (nfceMarcado) return taNFe;
  return itemTipoXML == 0 ? taCFeVenda : taCFeCancelamento;
}

TApuracao::TApuracao(TTabelaXML& tabela, TLeitoresDocumento leitores, db::ConsultaTotal& consulta)
    : tabela_(tabela), leitores_(leitores), consulta_(consulta) {}

namespace {

TLeitorDocumento& LeitorDoTipo(const TLeitoresDocumento& leitores, TTipoApuracao tipo) {
  switch (tipo) {
    case taNFe:
      return leitores.NFe;
    case taCFeVenda:
      return leitores.CFeVenda;
    default:
      return leitores.CFeCancelamento;
  }
}

}  // namespace

// What reading one file gave: its values, or what taking them threw (the
// file loaded, so its row is started before that failure surfaces).
struct TApuracao::TArquivoLido {
  TCamposDocumento Campos;
  std::exception_ptr ErroCampos;
};

void TApuracao::LerEmParalelo(unsigned threads, TFabricaLeitores fabrica) {
  threads_ = threads;
  fabrica_ = std::move(fabrica);
}

std::vector<TLeitorDocumento*> TApuracao::LeitoresDasThreads(
    TTipoApuracao tipo, std::size_t arquivos,
    std::vector<std::unique_ptr<TFonteLeitores>>& fontes) const {
  const std::size_t threads =
      fabrica_ ? std::min<std::size_t>(ThreadsEfetivas(threads_), arquivos) : 1;
  if (threads <= 1) return {&LeitorDoTipo(leitores_, tipo)};
  std::vector<TLeitorDocumento*> leitores;
  for (std::size_t t = 0; t < threads; ++t) {
    fontes.push_back(fabrica_());
    leitores.push_back(&LeitorDoTipo(fontes.back()->Leitores(), tipo));
  }
  return leitores;
}

TApuracao::TArquivoLido TApuracao::Ler(TLeitorDocumento& leitor,
                                       const std::filesystem::path& caminho) {
  leitor.Carregar(caminho);
  TArquivoLido lido;
  try {
    lido.Campos = leitor.Campos();
  } catch (...) {
    lido.ErroCampos = std::current_exception();
  }
  return lido;
}

TResultadoApuracao TApuracao::Executar(const TListaArquivos& lista, TTipoApuracao tipo,
                                       TObservadorApuracao* observador,
                                       TTratamentoFalha tratamento) {
  if (lista.Nomes.empty()) throw ENenhumArquivoXml();
  tabela_.Esvaziar();
  TResultadoApuracao resultado;
  resultado.TotalArquivos = lista.Nomes.size();
  if (observador) observador->Iniciada(resultado.TotalArquivos);
  std::filesystem::path atual;  // none while the lookup prepares
  try {
    // Reading may start while the lookup prepares: files read ahead are
    // only seen by the run when it takes them, in list order.
    std::vector<std::unique_ptr<TFonteLeitores>> fontes;
    const std::vector<TLeitorDocumento*> leitores =
        LeitoresDasThreads(tipo, lista.Nomes.size(), fontes);
    TLeituraParalela<TArquivoLido> leitura(
        lista.Nomes.size(), static_cast<unsigned>(leitores.size()),
        [&](std::size_t thread, std::size_t posicao) {
          return Ler(*leitores[thread], lista.CaminhoCompleto(posicao));
        },
        8, kAdianteNoInicio);
    naConsulta_ = true;
    consulta_.IniciarApuracao();
    naConsulta_ = false;
    for (std::size_t i = 0; i < lista.Nomes.size(); ++i) {
      atual = lista.Nomes[i];
      if (observador) observador->ArquivoSelecionado(i);
      try {
        naConsulta_ = false;
        ProcessarArquivo(lista, i, leitura.Proximo(), resultado.ValorTotal);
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
// The file was loaded (by Ler) before the row starts.
void TApuracao::ProcessarArquivo(const TListaArquivos& lista, std::size_t posicao,
                                 TArquivoLido lido, Currency& soma) {
  tabela_.Append();
  tabela_.DefinirArquivo(lista.Nomes[posicao]);
  if (lido.ErroCampos) std::rethrow_exception(lido.ErroCampos);
  const TCamposDocumento& campos = lido.Campos;
  tabela_.DefinirNumeroNota(campos.NumeroNota);
  tabela_.DefinirSerieNota(campos.SerieNota);
  tabela_.DefinirChave(campos.Chave);
  tabela_.DefinirValor(campos.Valor);
  // The key as stored (cut to the field's size), or the cancelled sale's.
  Texto consulta =
      TextoDaChave(campos.ChaveCancelada ? *campos.ChaveCancelada : tabela_.Registro().Chave);
  Currency valor = tabela_.Registro().Valor;
  naConsulta_ = true;
  db::Conferencia conferencia = consulta_.Conferir(consulta, valor);
  naConsulta_ = false;
  tabela_.DefinirValorBanco(conferencia.Lancado);
  tabela_.DefinirLancada(conferencia.Lancada);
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
