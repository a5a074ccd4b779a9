#include "run/Apuracao.h"

#include <algorithm>

#include "run/LeituraParalela.h"
#include "run/TextosApuracao.h"
#include "xml/ChaveAcesso.h"
#include "xml/EmPartes.h"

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

// What a file is looked up by: the key as its row keeps it (cut to the
// field's size), or the cancelled sale's.
Texto TextoDaConsulta(const TCamposDocumento& campos, TextoView chaveDaLinha) {
  return TextoDaChave(campos.ChaveCancelada ? TextoView(*campos.ChaveCancelada) : chaveDaLinha);
}

}  // namespace

// What reading one file gave: its values, or what taking them threw (the
// file loaded, so its row is started before that failure surfaces). Taken
// ahead in a block, also what reading it threw and its lookup's answer.
struct TApuracao::TArquivoLido {
  TCamposDocumento Campos;
  std::exception_ptr ErroCampos;
  std::exception_ptr ErroLeitura;
  std::optional<db::Conferencia> Conferencia;
  std::exception_ptr ErroConsulta;
  std::optional<std::filesystem::path> Nome;  // the list's name, copied ahead
};

// Files taken from the reading a block at a time, their lookups made on
// several threads, then handed over one by one: must equal taking each from
// the reading and looking it up when its row is filled. A lookup answers
// the same from any thread (ConsultasSimultaneas), and what reading or a
// lookup threw is thrown when that file's turn comes.
class TApuracao::TBlocoConsultado {
 public:
  TBlocoConsultado(TLeituraParalela<TArquivoLido>& leitura, const TListaArquivos& lista,
                   db::ConsultaTotal& consulta, std::size_t threads)
      : leitura_(leitura), lista_(lista), consulta_(consulta), threads_(threads) {}

  TArquivoLido Proximo() {
    if (proximo_ == bloco_.size()) Encher();
    TArquivoLido lido = std::move(bloco_[proximo_++]);
    if (lido.ErroLeitura) std::rethrow_exception(lido.ErroLeitura);
    return lido;
  }

 private:
  static constexpr std::size_t kArquivosPorBloco = 16384;
  static constexpr std::size_t kConsultasPorThread = 512;

  void Encher() {
    bloco_.clear();
    proximo_ = 0;
    const std::size_t primeiro = leitura_.Posicao();
    const std::size_t n = std::min(kArquivosPorBloco, lista_.Nomes.size() - primeiro);
    for (std::size_t i = 0; i < n; ++i) {
      try {
        bloco_.push_back(leitura_.Proximo());
      } catch (...) {
        bloco_.emplace_back().ErroLeitura = std::current_exception();
      }
    }
    const std::size_t partes = std::clamp<std::size_t>(n / kConsultasPorThread, 1, threads_);
    EmPartes(n, partes, [&](std::size_t, std::size_t inicio, std::size_t fim) {
      for (std::size_t i = inicio; i < fim; ++i) {
        bloco_[i].Nome = lista_.Nomes[primeiro + i];
        Consultar(bloco_[i]);
      }
    });
  }

  void Consultar(TArquivoLido& lido) {
    if (lido.ErroLeitura || lido.ErroCampos) return;
    try {
      const TCamposDocumento& c = lido.Campos;
      lido.Conferencia =
          consulta_.Conferir(TextoDaConsulta(c, Cortado(c.Chave, kTamanhoChave)), c.Valor);
    } catch (...) {
      lido.ErroConsulta = std::current_exception();
    }
  }

  TLeituraParalela<TArquivoLido>& leitura_;
  const TListaArquivos& lista_;
  db::ConsultaTotal& consulta_;
  const std::size_t threads_;
  std::vector<TArquivoLido> bloco_;
  std::size_t proximo_ = 0;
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
    // Reading on several threads, lookups that allow it are made on as many.
    std::optional<TBlocoConsultado> blocos;
    if (leitores.size() > 1 && consulta_.ConsultasSimultaneas())
      blocos.emplace(leitura, lista, consulta_, leitores.size());
    for (std::size_t i = 0; i < lista.Nomes.size(); ++i) {
      atual = lista.Nomes[i];
      if (observador) observador->ArquivoSelecionado(i);
      try {
        naConsulta_ = false;
        ProcessarArquivo(lista, i, blocos ? blocos->Proximo() : leitura.Proximo(),
                         resultado.ValorTotal);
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
  if (lido.Nome)
    tabela_.DefinirArquivo(std::move(*lido.Nome));
  else
    tabela_.DefinirArquivo(lista.Nomes[posicao]);
  if (lido.ErroCampos) std::rethrow_exception(lido.ErroCampos);
  const TCamposDocumento& campos = lido.Campos;
  tabela_.DefinirNumeroNota(campos.NumeroNota);
  tabela_.DefinirSerieNota(campos.SerieNota);
  tabela_.DefinirChave(campos.Chave);
  tabela_.DefinirValor(campos.Valor);
  Currency valor = tabela_.Registro().Valor;
  naConsulta_ = true;
  if (lido.ErroConsulta) std::rethrow_exception(lido.ErroConsulta);
  const db::Conferencia conferencia =
      lido.Conferencia
          ? *lido.Conferencia
          : consulta_.Conferir(TextoDaConsulta(campos, tabela_.Registro().Chave), valor);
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
