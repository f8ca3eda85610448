import com.sun.source.doctree.DocCommentTree;
import com.sun.source.doctree.DocTree;
import com.sun.source.doctree.ParamTree;
import com.sun.source.doctree.ThrowsTree;
import com.sun.source.tree.ClassTree;
import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.ExpressionTree;
import com.sun.source.tree.MethodTree;
import com.sun.source.tree.Tree;
import com.sun.source.tree.TypeParameterTree;
import com.sun.source.tree.VariableTree;
import com.sun.source.util.DocTrees;
import com.sun.source.util.JavacTask;
import com.sun.source.util.TreePath;
import com.sun.source.util.TreePathScanner;
import java.io.File;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.ToolProvider;

/**
 * Reads Java files with the JDK's own parser and doc-comment tree (no
 * class path needed: parsing only) and prints, one line each, every class,
 * method, constructor and field that has no doc comment, and every
 * parameter, type parameter, record component, result and exception of a
 * throws clause that its comment does not document. Declarations annotated @Override, or
 * whose comment holds {@inheritDoc}, inherit their documentation and are
 * left out, as are the members of anonymous and local classes. Ends with
 * a count line "missing N".
 *
 *   java DocMissing.java FILE...
 */
public class DocMissing {
  public static void main(String[] args) throws Exception {
    JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
    StandardJavaFileManager files = compiler.getStandardFileManager(null, null, null);
    List<File> sources = new ArrayList<>();
    for (String a : args) sources.add(new File(a));
    Iterable<? extends JavaFileObject> units = files.getJavaFileObjectsFromFiles(sources);
    JavacTask task = (JavacTask) compiler.getTask(null, files, d -> {}, List.of("-proc:none", "--release", "17"), null, units);
    DocTrees docs = DocTrees.instance(task);
    int[] missing = {0};
    for (CompilationUnitTree unit : task.parse()) {
      new TreePathScanner<Void, Void>() {
        void report(Tree tree, String what) {
          long line = unit.getLineMap().getLineNumber(((com.sun.source.util.SourcePositions) docs.getSourcePositions()).getStartPosition(unit, tree));
          System.out.println(unit.getSourceFile().getName() + ":" + line + ": " + what);
          missing[0]++;
        }

        boolean inherits(Tree tree, DocCommentTree doc) {
          if (doc != null && doc.toString().contains("{@inheritDoc}")) return true;
          if (tree instanceof MethodTree) {
            for (var a : ((MethodTree) tree).getModifiers().getAnnotations())
              if (a.getAnnotationType().toString().endsWith("Override")) return true;
          }
          return false;
        }

        @Override
        public Void visitClass(ClassTree tree, Void v) {
          if (tree.getSimpleName().length() == 0) return null;  // anonymous
          Tree parent = getCurrentPath().getParentPath().getLeaf();
          if (!(parent instanceof ClassTree) && !(parent instanceof CompilationUnitTree)) return null;  // local
          DocCommentTree doc = docs.getDocCommentTree(getCurrentPath());
          if (doc == null) report(tree, "no comment: " + tree.getSimpleName());
          else {
            Set<String> params = params(doc);
            for (TypeParameterTree t : tree.getTypeParameters())
              if (!params.contains("<" + t.getName() + ">")) report(tree, "no @param for <" + t.getName() + ">");
            if (tree.getKind() == Tree.Kind.RECORD) {
              for (Tree m : tree.getMembers())
                if (m instanceof VariableTree
                    && !((VariableTree) m).getModifiers().getFlags().contains(javax.lang.model.element.Modifier.STATIC)
                    && !params.contains(((VariableTree) m).getName().toString()))
                  report(tree, "no @param for component " + ((VariableTree) m).getName());
            }
          }
          return super.visitClass(tree, v);
        }

        @Override
        public Void visitMethod(MethodTree tree, Void v) {
          DocCommentTree doc = docs.getDocCommentTree(getCurrentPath());
          if (inherits(tree, doc)) return null;
          String name = tree.getReturnType() == null ? "constructor" : tree.getName().toString();
          if (doc == null) {
            report(tree, "no comment: " + name);
            return null;
          }
          Set<String> params = params(doc);
          for (TypeParameterTree t : tree.getTypeParameters())
            if (!params.contains("<" + t.getName() + ">")) report(tree, "no @param for <" + t.getName() + "> of " + name);
          for (VariableTree p : tree.getParameters())
            if (!params.contains(p.getName().toString())) report(tree, "no @param for " + p.getName() + " of " + name);
          if (tree.getReturnType() != null && !tree.getReturnType().toString().equals("void")) {
            boolean ret = doc.getBlockTags().stream().anyMatch(t -> t.getKind() == DocTree.Kind.RETURN)
                || doc.getFullBody().stream().anyMatch(t -> t.getKind() == DocTree.Kind.RETURN);
            if (!ret) report(tree, "no @return of " + name);
          }
          Set<String> thrown = new HashSet<>();
          for (DocTree t : doc.getBlockTags())
            if (t instanceof ThrowsTree) {
              String n = ((ThrowsTree) t).getExceptionName().toString();
              thrown.add(n.substring(n.lastIndexOf('.') + 1));
            }
          for (ExpressionTree e : tree.getThrows()) {
            String n = e.toString();
            if (!thrown.contains(n.substring(n.lastIndexOf('.') + 1))) report(tree, "no @throws for " + n + " of " + name);
          }
          return null;
        }

        @Override
        public Void visitVariable(VariableTree tree, Void v) {
          Tree parent = getCurrentPath().getParentPath().getLeaf();
          // A record's instance fields are its components, which the
          // record's @param tags document.
          boolean component = parent.getKind() == Tree.Kind.RECORD
              && !tree.getModifiers().getFlags().contains(javax.lang.model.element.Modifier.STATIC);
          if (parent instanceof ClassTree && !component
              && docs.getDocCommentTree(getCurrentPath()) == null)
            report(tree, "no comment: " + tree.getName());
          return null;
        }

        Set<String> params(DocCommentTree doc) {
          Set<String> names = new HashSet<>();
          for (DocTree t : doc.getBlockTags())
            if (t instanceof ParamTree) {
              ParamTree p = (ParamTree) t;
              names.add(p.isTypeParameter() ? "<" + p.getName() + ">" : p.getName().toString());
            }
          return names;
        }
      }.scan(new TreePath(unit), null);
    }
    System.out.println("missing " + missing[0]);
  }
}
