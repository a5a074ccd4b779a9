#!/usr/bin/env bash
# Demo: installs what is needed, builds, makes a folder of demo documents
# (NFC-e 4.00, CF-e-SAT sales and a cancellation) and a demo database of
# booked invoices (Firebird embedded access: no server), writes quorvel.ini
# beside the executable, then opens the window on the NFC-e folder when a
# display is available, or reconciles each folder printing the tables.
# Usage: sudo scripts/demo.sh          (BUILD_DIR=... chooses the build folder)
# Everything generated stays under the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD_DIR:-$ROOT/build}
DEMO=$BUILD/demo
NOTAS=$DEMO/notas
BANCO=$DEMO/QUORVEL.FDB
JOBS=${JOBS:-$(nproc)}
CNPJ=11222333000181

step() { printf '\n== %s ==\n' "$*" >&2; }

# Check digit of an access key: modulo 11 with weights 2..9 from the right.
dv() {
  local k=$1 s=0 w=2 i r
  for ((i = ${#k} - 1; i >= 0; i--)); do
    s=$((s + ${k:i:1} * w))
    w=$((w == 9 ? 2 : w + 1))
  done
  r=$((11 - s % 11))
  ((r >= 10)) && r=0
  echo "$r"
}

# nfce FILE NUMBER VALUE: an NFC-e 4.00 with its authorisation; sets CHAVE.
nfce() {
  local arquivo=$1 n=$2 v=$3 cnf base
  cnf=$(printf '%08d' $((n * 37 % 100000000)))
  base=$(printf '352406%s65001%09d1%s' $CNPJ "$n" "$cnf")
  CHAVE=$base$(dv "$base")
  cat >"$arquivo" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe Id="NFe$CHAVE" versao="4.00"><ide><cUF>35</cUF><cNF>$cnf</cNF><natOp>VENDA AO CONSUMIDOR</natOp><mod>65</mod><serie>1</serie><nNF>$n</nNF><dhEmi>2024-06-10T10:15:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>${CHAVE: -1}</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>Tessarin demo</verProc></ide><emit><CNPJ>$CNPJ</CNPJ><xNome>Mercadinho São Jorge Ltda</xNome><enderEmit><xLgr>Rua da Conceição</xLgr><nro>100</nro><xBairro>Centro</xBairro><cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit><IE>111222333444</IE><CRT>1</CRT></emit><det nItem="1"><prod><cProd>7891000</cProd><cEAN>SEM GTIN</cEAN><xProd>Café torrado 500 g</xProd><NCM>09012100</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>$v</vUnCom><vProd>$v</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>$v</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS></imposto></det><total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>$v</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>$v</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>$v</vPag></detPag></pag></infNFe></NFe><protNFe versao="4.00"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V400</verAplic><chNFe>$CHAVE</chNFe><dhRecbto>2024-06-10T10:15:02-03:00</dhRecbto><nProt>135240000000$n</nProt><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>
XML
}

# Key of the CF-e number N of the demo SAT.
chave_cfe() {
  local base
  base=$(printf '352406%s59900004019%06d%06d' $CNPJ "$1" $(($1 * 7 % 1000000)))
  echo "$base$(dv "$base")"
}

sat_ide() {
  printf '<ide><cUF>35</cUF><cNF>%06d</cNF><mod>59</mod><nserieSAT>900004019</nserieSAT><nCFe>%06d</nCFe><dEmi>20240610</dEmi><hEmi>%s</hEmi><cDV>%s</cDV><tpAmb>2</tpAmb><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC><assinaturaQRCODE>Q</assinaturaQRCODE><numeroCaixa>001</numeroCaixa></ide>' \
    $(($1 * 7 % 1000000)) "$1" "$2" "${3: -1}"
}

sat_emit() {
  printf '<emit><CNPJ>%s</CNPJ><xNome>Mercadinho São Jorge Ltda</xNome><enderEmit><xLgr>Rua da Conceição</xLgr><nro>100</nro><xBairro>Centro</xBairro><xMun>São Paulo</xMun><CEP>01001000</CEP></enderEmit><IE>111222333444</IE><cRegTrib>1</cRegTrib><indRatISSQN>N</indRatISSQN></emit>' $CNPJ
}

# sat_venda FILE NUMBER VALUE: a CF-e-SAT 0.08 sale; sets CHAVE.
sat_venda() {
  local arquivo=$1 n=$2 v=$3
  CHAVE=$(chave_cfe "$n")
  cat >"$arquivo" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<CFe><infCFe Id="CFe$CHAVE" versao="0.08" versaoDadosEnt="0.08" versaoSB="010000">$(sat_ide "$n" 101500 "$CHAVE")$(sat_emit)<dest/><det nItem="1"><prod><cProd>7891000</cProd><xProd>Pão francês kg</xProd><NCM>19059090</NCM><CFOP>5102</CFOP><uCom>KG</uCom><qCom>1.0000</qCom><vUnCom>$v</vUnCom><vProd>$v</vProd><indRegra>A</indRegra><vItem>$v</vItem></prod><imposto><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS></imposto></det><total><ICMSTot><vICMS>0.00</vICMS><vProd>$v</vProd><vDesc>0.00</vDesc><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vPISST>0.00</vPISST><vCOFINSST>0.00</vCOFINSST><vOutro>0.00</vOutro></ICMSTot><vCFe>$v</vCFe></total><pgto><MP><cMP>01</cMP><vMP>$v</vMP></MP><vTroco>0.00</vTroco></pgto></infCFe></CFe>
XML
}

# sat_cancelamento FILE NUMBER VALUE SALE_KEY: the cancellation of a sale.
sat_cancelamento() {
  local arquivo=$1 n=$2 v=$3 venda=$4 chave
  chave=$(chave_cfe "$n")
  cat >"$arquivo" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<CFeCanc><infCFe Id="CFe$chave" chCanc="CFe$venda" versao="0.08"><dEmi>20240610</dEmi><hEmi>103000</hEmi>$(sat_ide "$n" 103000 "$chave")$(sat_emit)<dest/><total><vCFe>$v</vCFe></total></infCFe></CFeCanc>
XML
}

LANCAMENTOS=()
# lancar KEY TOTAL: an invoice booked by the management system.
lancar() {
  local seq=$((${#LANCAMENTOS[@]} + 1)) chave=NULL
  [[ -n $1 ]] && chave="'$1'"
  LANCAMENTOS+=("INSERT INTO NOTASENTRADASESAIDAS VALUES ($seq, DATE '2024-06-10', $seq, $chave, $2);")
}

gerar_documentos() {
  rm -rf "$NOTAS"
  mkdir -p "$NOTAS/nfce" "$NOTAS/sat-vendas" "$NOTAS/sat-cancelamentos"
  # NFC-e: two match the books, one was booked with another total, one was never booked.
  nfce "$NOTAS/nfce/NFCe-000101.xml" 101 25.90 && lancar "NFe$CHAVE" 25.90
  nfce "$NOTAS/nfce/NFCe-000102.xml" 102 103.45 && lancar "$CHAVE" 103.45
  nfce "$NOTAS/nfce/NFCe-000103.xml" 103 12.00 && lancar "$CHAVE" 21.00
  nfce "$NOTAS/nfce/NFCe-000104.xml" 104 7.50
  nfce "$NOTAS/nfce/NFCe-000105.xml" 105 59.99 && lancar " $CHAVE " 59.99
  # SAT: one sale booked with another total; the third sale was cancelled.
  sat_venda "$NOTAS/sat-vendas/CFe-002001.xml" 2001 15.90 && lancar "$CHAVE" 15.90
  sat_venda "$NOTAS/sat-vendas/CFe-002002.xml" 2002 42.00 && lancar "$CHAVE" 40.00
  sat_venda "$NOTAS/sat-vendas/CFe-002003.xml" 2003 8.75 && lancar "$CHAVE" 8.75
  sat_cancelamento "$NOTAS/sat-cancelamentos/CFe-002004.xml" 2004 8.75 "$CHAVE"
  # Other books of the management system.
  lancar "" 310.00
  lancar "PEDIDO-7788" 12.30
}

# Embedded access: a lock folder of the demo's own, so that no file of this
# process lands in the lock folder of a server that may run on this machine.
# Only the commands that open the database get it: the package step must not,
# or the server package's own scripts try to use it.
LOCK=$DEMO/lock
embutido() { FIREBIRD_LOCK=$LOCK "$@"; }

criar_banco() {
  rm -f "$BANCO"
  mkdir -p "$LOCK"
  {
    echo "CREATE DATABASE '$BANCO' DEFAULT CHARACTER SET ISO8859_1;"
    echo "CREATE TABLE NOTASENTRADASESAIDAS (SEQUENCIAL INTEGER NOT NULL PRIMARY KEY, DATA DATE,"
    echo "  NUMERONOTAFISCAL INTEGER, CHAVENFE VARCHAR(60), TOTALGERALNOTA NUMERIC(15,2));"
    echo "COMMIT;"
    printf '%s\n' "${LANCAMENTOS[@]}"
    echo "COMMIT;"
  } | embutido isql-fb -q -b -user SYSDBA >/dev/null
}

step "packages"
bash scripts/install-deps.sh

step "build"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
COM_JANELA=0
[[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]] && COM_JANELA=1
if ((COM_JANELA)); then
  ninja -C "$BUILD" -j"$JOBS" tessarin-cli tessarin
else
  ninja -C "$BUILD" -j"$JOBS" tessarin-cli
fi
CLI=$BUILD/src/cli/tessarin-cli
JANELA=$BUILD/src/app/tessarin

step "demo documents and database in $DEMO"
mkdir -p "$DEMO"
gerar_documentos
criar_banco
# Empty Servidor: the database file is opened on this machine, without a server.
printf '[Quorvel]\nServidor=\nCaminho=%s\n' "$BANCO" >"$(dirname "$CLI")/quorvel.ini"
echo "documents: $NOTAS" >&2
echo "settings:  $(dirname "$CLI")/quorvel.ini" >&2

if ((COM_JANELA)); then
  # The window lists its working directory at start.
  cp "$(dirname "$CLI")/quorvel.ini" "$(dirname "$JANELA")/quorvel.ini"
  step "window on $NOTAS/nfce (\"Selecionar Pasta\" reaches the SAT folders)"
  cd "$NOTAS/nfce"
  exec env FIREBIRD_LOCK="$LOCK" "$JANELA"
fi

status=0
for tipo in nfce sat-vendas sat-cancelamentos; do
  step "tessarin-cli --tipo $tipo $NOTAS/$tipo"
  embutido "$CLI" --tipo "$tipo" "$NOTAS/$tipo" || status=$?
done
exit "$status"
