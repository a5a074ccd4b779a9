#!/usr/bin/python3
"""Prints what openpyxl reads from an XLSX file, one fact a line:
  planilha|NOME|FREEZE|AUTOFILTRO
  pagina|NOME|ORIENTACAO|PAPEL|LARGURA_EM_PAGINAS|ALTURA_EM_PAGINAS|LINHAS_DE_TITULO|MARGEM_ESQUERDA
  largura|NOME|COLUNA|LARGURA
  celula|NOME|REF|TIPO|VALOR|FORMATO|NEGRITO
TIPO is openpyxl's data type (n number, s text, f formula); numbers are
printed with repr(), so 20.24 stays 20.24."""
import sys

import openpyxl

livro = openpyxl.load_workbook(sys.argv[1])
for ws in livro.worksheets:
    filtro = ws.auto_filter.ref or ""
    print(f"planilha|{ws.title}|{ws.freeze_panes or ''}|{filtro}")
    ps = ws.page_setup
    ajuste = ws.sheet_properties.pageSetUpPr
    cabe = ajuste is not None and ajuste.fitToPage
    # An absent count is Excel's default, one page.
    largura = (1 if ps.fitToWidth is None else ps.fitToWidth) if cabe else ""
    altura = (1 if ps.fitToHeight is None else ps.fitToHeight) if cabe else ""
    print(f"pagina|{ws.title}|{ps.orientation or ''}|{ps.paperSize or ''}|{largura}|{altura}|"
          f"{ws.print_title_rows or ''}|{ws.page_margins.left!r}")
    for letra, dim in sorted(ws.column_dimensions.items()):
        if dim.width:
            print(f"largura|{ws.title}|{letra}|{dim.width:g}")
    for linha in ws.iter_rows():
        for c in linha:
            if c.value is None:
                continue
            valor = repr(c.value) if c.data_type == "n" else str(c.value)
            negrito = 1 if c.font is not None and c.font.b else 0
            print(f"celula|{ws.title}|{c.coordinate}|{c.data_type}|{valor}|{c.number_format}|{negrito}")
