#include "run/Apuracao.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "run/GrupoDeThreads.h"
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
TApuracao::~TApuracao() = default;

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

const char16_t* Consistencia(const db::Conferencia& conferencia) {
  return conferencia.Confere ? u"SIM" : u"NÃO";
}

// The row ProcessarArquivo posts for a document and its lookup's answer.
TLinhaXML LinhaConferida(const TCamposDocumento& campos, Texto chave, std::filesystem::path nome,
                         const db::Conferencia& conferencia) {
  TLinhaXML linha;
  linha.NumeroNota = campos.NumeroNota;
  linha.SerieNota = campos.SerieNota;
  linha.Chave = std::move(chave);
  linha.Valor = campos.Valor;
  linha.Arquivo = std::move(nome);
  linha.ValorBanco = conferencia.Lancado;
  linha.Lancada = conferencia.Lancada;
  linha.Consistente = Consistencia(conferencia);
  return linha;
}

}  // namespace

// What reading one file gave: its values, or what taking them threw (the
// file loaded, so its row is started before that failure surfaces).
struct TApuracao::TArquivoLido {
  TCamposDocumento Campos;
  std::exception_ptr ErroCampos;
};

// A file as the run takes it. Taken ahead in a block, also what its lookup
// threw, or instead its whole row, made with the lookup's answer.
struct TApuracao::TArquivoPronto {
  TArquivoPronto() = default;
  explicit TArquivoPronto(TArquivoLido lido) : Lido(std::move(lido)) {}
  // First: for most files the only member the run's thread touches.
  std::optional<TTabelaXML::TLinhaPronta> Linha;
  TArquivoLido Lido;
  std::exception_ptr ErroConsulta;
  std::optional<std::filesystem::path> Nome;  // the list's name, copied ahead
};

// Files taken from the reading a block at a time, their lookups made and
// their rows filled on several threads (the next block's while this one's
// rows are posted), then handed over one by one: must equal taking each
// from the reading, looking it up and filling its row in ProcessarArquivo.
// A lookup answers the same from any thread (ConsultasSimultaneas), and
// what reading or a lookup threw is thrown when that file's turn comes.
class TApuracao::TBlocoConsultado {
 public:
  TBlocoConsultado(TLeituraParalela<TArquivoLido>& leitura, const TListaArquivos& lista,
                   db::ConsultaTotal& consulta, TGrupoDeThreads& grupo, std::size_t porBloco)
      : leitura_(leitura),
        lista_(lista),
        consulta_(consulta),
        porBloco_(std::max<std::size_t>(1, porBloco)),
        grupo_(grupo) {}
  ~TBlocoConsultado() { Esperar(); }
  TBlocoConsultado(const TBlocoConsultado&) = delete;
  TBlocoConsultado& operator=(const TBlocoConsultado&) = delete;

  // The next file, kept in the block until the next call.
  TArquivoPronto& Proximo() {
    if (proximo_ == atual_.size()) Avancar();
    TNoBloco& no = atual_[proximo_++];
    if (no.ErroLeitura) std::rethrow_exception(no.ErroLeitura);
    return no.Arquivo;
  }

 private:
  static constexpr std::size_t kConsultasPorParte = 256;

  struct TNoBloco {
    TArquivoPronto Arquivo;
    std::exception_ptr ErroLeitura;
  };

  // The next block is taken and looked up on a thread of its own while
  // this one is handed over.
  void Avancar() {
    if (!iniciado_) {
      iniciado_ = true;
      Consultar(Tomar(seguinte_), seguinte_);
    } else {
      Esperar();
      if (erroSeguinte_) std::rethrow_exception(erroSeguinte_);
    }
    std::swap(atual_, seguinte_);
    proximo_ = 0;
    if (leitura_.Fim()) return;
    // The block handed over is let go of, and the next taken from the
    // reading (the consumer's step), on the helper: the run's thread does
    // not touch the reading meanwhile, and has only the rows to post.
    auto seguinte = [this] {
      seguinte_.clear();
      Consultar(Tomar(seguinte_), seguinte_);
    };
    try {
      consultando_ = std::thread([this, seguinte] {
        try {
          seguinte();
        } catch (...) {
          erroSeguinte_ = std::current_exception();
        }
      });
    } catch (const std::system_error&) {  // no thread to be had: here
      seguinte();
    }
  }

  void Esperar() {
    if (consultando_.joinable()) consultando_.join();
  }

  // The next files of the reading, in list order (the consumer's step);
  // gives the list position of the first.
  std::size_t Tomar(std::vector<TNoBloco>& bloco) {
    const std::size_t primeiro = leitura_.Posicao();
    bloco.resize(std::min(porBloco_, lista_.Nomes.size() - primeiro));
    for (TNoBloco& no : bloco) {
      try {
        no.Arquivo.Lido = leitura_.Proximo();
      } catch (...) {
        no.ErroLeitura = std::current_exception();
      }
    }
    return primeiro;
  }

  void Consultar(std::size_t primeiro, std::vector<TNoBloco>& bloco) {
    const std::size_t n = bloco.size();
    grupo_.EmPartes(n, n / kConsultasPorParte,
                    [&](std::size_t, std::size_t inicio, std::size_t fim) {
                      for (std::size_t i = inicio; i < fim; ++i)
                        Conferir(bloco[i], lista_.Nomes[primeiro + i]);
                    });
  }

  void Conferir(TNoBloco& no, const std::filesystem::path& nome) {
    TArquivoPronto& arquivo = no.Arquivo;
    if (no.ErroLeitura || arquivo.Lido.ErroCampos) {
      arquivo.Nome = nome;
      return;
    }
    try {
      const TCamposDocumento& lido = arquivo.Lido.Campos;
      Texto chave = Cortado(lido.Chave, kTamanhoChave);
      const db::Conferencia conferencia =
          consulta_.Conferir(TextoDaConsulta(lido, chave), lido.Valor);
      arquivo.Linha.emplace(LinhaConferida(lido, std::move(chave), nome, conferencia));
      // The document's texts are let go of here, where freeing what a reader
      // allocated costs the run's thread nothing. The row's key is a copy:
      // kept in a reader's memory, among what each file needed for a moment,
      // a key would hold that memory for as long as the table. A failed
      // lookup leaves them for the row ProcessarArquivo starts.
      arquivo.Lido.Campos = TCamposDocumento();
    } catch (...) {
      arquivo.ErroConsulta = std::current_exception();
      arquivo.Nome = nome;
    }
  }

  TLeituraParalela<TArquivoLido>& leitura_;
  const TListaArquivos& lista_;
  db::ConsultaTotal& consulta_;
  const std::size_t porBloco_;
  TGrupoDeThreads& grupo_;
  bool iniciado_ = false;
  std::vector<TNoBloco> atual_;
  std::size_t proximo_ = 0;
  std::vector<TNoBloco> seguinte_;
  std::thread consultando_;  // looking seguinte_ up
  std::exception_ptr erroSeguinte_;
};

TGrupoDeThreads& TApuracao::Grupo(std::size_t threads) {
  if (!grupo_ || grupo_->Threads() != threads) {
    grupo_.reset();
    grupo_ = std::make_unique<TGrupoDeThreads>(threads);
  }
  return *grupo_;
}

void TApuracao::LerEmParalelo(unsigned threads, TFabricaLeitores fabrica,
                              std::size_t arquivosPorBloco) {
  threads_ = threads;
  fabrica_ = std::move(fabrica);
  arquivosPorBloco_ = arquivosPorBloco;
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
  // The file being done, none while the lookup prepares: a pointer, as a
  // copy of each name would cost the run's thread more than the rest of the row.
  const std::filesystem::path* atual = nullptr;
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
    // With a worker on every core, one of them waits while the books load:
    // the load (and a server on this machine) would otherwise share its core.
    const bool reservar = leitores.size() > 2 && leitores.size() >= NucleosDaMaquina();
    if (reservar) leitura.LimitarTrabalhadores(leitores.size() - 2);
    naConsulta_ = true;
    consulta_.IniciarApuracao();
    naConsulta_ = false;
    if (reservar) leitura.LimitarTrabalhadores(leitores.size());
    // Reading on several threads, lookups that allow it are made on as many.
    std::optional<TBlocoConsultado> blocos;
    if (leitores.size() > 1 && consulta_.ConsultasSimultaneas())
      blocos.emplace(leitura, lista, consulta_, Grupo(leitores.size()), arquivosPorBloco_);
    for (std::size_t i = 0; i < lista.Nomes.size(); ++i) {
      atual = &lista.Nomes[i];
      if (observador) observador->ArquivoSelecionado(i);
      try {
        naConsulta_ = false;
        if (blocos) {
          ProcessarArquivo(lista, i, blocos->Proximo(), resultado.ValorTotal);
        } else {
          TArquivoPronto arquivo(leitura.Proximo());
          ProcessarArquivo(lista, i, arquivo, resultado.ValorTotal);
        }
      } catch (const std::exception& e) {
        if (tratamento != tfContinuar || naConsulta_) throw;
        RegistrarErro(*atual, Utf8ToTexto(e.what()));
        ++resultado.ArquivosComErro;
      }
      if (observador) observador->ArquivoConcluido(i);
    }
  } catch (const std::exception& e) {
    if (tratamento == tfPropagar) throw;
    resultado.Falha = TFalhaApuracao{atual ? *atual : std::filesystem::path(),
                                     Utf8ToTexto(e.what()), naConsulta_, std::current_exception()};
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
                                 TArquivoPronto& arquivo, Currency& soma) {
  if (arquivo.Linha) {
    tabela_.Append(std::move(*arquivo.Linha));
    Currency novaSoma = SomaVerificada(soma, tabela_.Registro().Valor);
    tabela_.Post();
    soma = novaSoma;
    return;
  }
  tabela_.Append();
  if (arquivo.Nome)
    tabela_.DefinirArquivo(std::move(*arquivo.Nome));
  else
    tabela_.DefinirArquivo(lista.Nomes[posicao]);
  const TArquivoLido& lido = arquivo.Lido;
  if (lido.ErroCampos) std::rethrow_exception(lido.ErroCampos);
  const TCamposDocumento& campos = lido.Campos;
  tabela_.DefinirNumeroNota(campos.NumeroNota);
  tabela_.DefinirSerieNota(campos.SerieNota);
  tabela_.DefinirChave(campos.Chave);
  tabela_.DefinirValor(campos.Valor);
  Currency valor = tabela_.Registro().Valor;
  naConsulta_ = true;
  if (arquivo.ErroConsulta) std::rethrow_exception(arquivo.ErroConsulta);
  const db::Conferencia conferencia =
      consulta_.Conferir(TextoDaConsulta(campos, tabela_.Registro().Chave), valor);
  naConsulta_ = false;
  tabela_.DefinirValorBanco(conferencia.Lancado);
  tabela_.DefinirLancada(conferencia.Lancada);
  tabela_.DefinirConsistente(Consistencia(conferencia));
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
